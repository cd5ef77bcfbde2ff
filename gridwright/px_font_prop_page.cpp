/*
 * A font page that edits a copy of a LOGFONT, plus a colour when one is asked for, with face,
 * style and size combos, underline and strike-out, and a painted sample. A face change refills the
 * sizes and the styles, and the style list offers only the codes the face's installed variants
 * allow. m_nStyle keeps the chosen code across refills. DoDataExchange loads the record into the
 * controls under signal blockers, and on save rebuilds the record through shownFont, which also
 * gives the sample its font. When no faces are listed, the page is disabled and the record stays
 * as given.
 */
#include "gridwright/px_font_prop_page.h"

#include "controls/widgets/color_control.h"
#include "controls/widgets/font_combo_box.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/graphics/log_font.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/px_size_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr QSize kColorFieldSize(96, 22);

// Pairs a style code with the text id of its line in the style combo.
struct StyleLine
{
    int code;
    uint32_t textId;
};
// Looked up only by code; the combo's order comes from OfferedStyles.
constexpr StyleLine kStyleLines[] = {
    {CPXFontPropPage::Regular, 65049},
    {CPXFontPropPage::Bold, 65050},
    {CPXFontPropPage::Italic, 65051},
    {CPXFontPropPage::BoldItalic, 65052},
};

QLabel* staticText(QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(parent); // its text is the resource's next static text
    label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    label->setBuddy(buddy);
    return label;
}

} // namespace

CPXFontPropPage::CPXFontPropPage(const WinApi::LOGFONT& font, bool withColor, QWidget* parent,
                                 std::shared_ptr<CFontEnumerator> enumerator)
    : CDialog(withColor ? IDD_WITH_COLOR : IDD, parent)
    , m_logFont(font)
    , m_withColor(withColor)
{
    m_face = new CFontComboBox(this, std::move(enumerator));
    m_face->setObjectName(ObjectNameOf(IdFace));
    m_face->drawSamples = false;
    m_style = new QComboBox(this);
    m_style->setObjectName(ObjectNameOf(IdStyle));
    m_size = new CPXSizeComboBox(this);
    m_size->setObjectName(ObjectNameOf(IdSize));

    // The labels go in row 0, their combos in row 1, and the two group boxes in row 2.
    auto* grid = new QGridLayout(this);
    grid->addWidget(staticText(this, m_face), 0, 0);
    grid->addWidget(staticText(this, m_style), 0, 1);
    grid->addWidget(staticText(this, m_size), 0, 2);
    grid->addWidget(m_face, 1, 0);
    grid->addWidget(m_style, 1, 1);
    grid->addWidget(m_size, 1, 2);

    // Static texts in the resource's order: the group boxes' titles and the
    // colour's label are static texts too.
    auto* effects = new QGroupBox(this);
    effects->setObjectName(ObjectNameOf(0xFFFF));
    auto* effectsColumn = new QVBoxLayout(effects);
    m_strikeOut = new QCheckBox(effects);
    m_strikeOut->setObjectName(ObjectNameOf(IdStrikeOut));
    m_underline = new QCheckBox(effects);
    m_underline->setObjectName(ObjectNameOf(IdUnderline));
    effectsColumn->addWidget(m_strikeOut);
    effectsColumn->addWidget(m_underline);
    // Without colour, m_colorControl stays null, and every later use checks for that.
    if (m_withColor) {
        m_colorControl = new CColorControl(effects);
        m_colorControl->setObjectName(ObjectNameOf(IdColor));
        m_colorControl->setMinimumSize(kColorFieldSize);
        effectsColumn->addWidget(staticText(effects, m_colorControl));
        effectsColumn->addWidget(m_colorControl);
    }
    effectsColumn->addStretch();
    grid->addWidget(effects, 2, 0);

    auto* sampleGroup = new QGroupBox(this);
    sampleGroup->setObjectName(ObjectNameOf(0xFFFF));
    auto* sampleColumn = new QVBoxLayout(sampleGroup);
    m_sample = new QFrame(sampleGroup);
    m_sample->setObjectName(ObjectNameOf(IdSample));
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setMinimumSize(160, 64);
    // The filter lets the page paint the sample text over the frame.
    m_sample->installEventFilter(this);
    sampleColumn->addWidget(m_sample);
    grid->addWidget(sampleGroup, 2, 1, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1); // the space a taller page leaves goes below

    const auto repaint = [this] { m_sample->update(); };
    // A face the user picks is marked as chosen, so shownFont writes its name. Loading blocks this
    // signal, so it does not set the mark.
    connect(m_face, &QComboBox::currentIndexChanged, this, [this] {
        m_bFaceChosen = true;
        fillSizesAndStyles();
        m_sample->update();
    });
    connect(m_style, &QComboBox::currentIndexChanged, this, [this](int line) {
        // A cleared combo reports -1, which leaves m_nStyle as it was.
        if (line >= 0)
            m_nStyle = m_style->itemData(line).toInt();
        m_sample->update();
    });
    connect(m_size, &QComboBox::currentTextChanged, this, repaint);
    connect(m_underline, &QCheckBox::toggled, this, repaint);
    connect(m_strikeOut, &QCheckBox::toggled, this, repaint);
    if (m_colorControl)
        connect(m_colorControl, &CColorControl::colorChosen, this, [this] {
            m_color = m_colorControl->GetColor();
            m_sample->update();
        });
}

int CPXFontPropPage::StyleCodeOf(const WinApi::LOGFONT& font)
{
    // A weight of 700 or more counts as bold, so 600 gives Regular or Italic.
    if (font.lfWeight >= kBoldWeight)
        return font.lfItalic ? BoldItalic : Bold;
    return font.lfItalic ? Italic : Regular;
}

void CPXFontPropPage::ApplyStyleCode(int code, WinApi::LOGFONT& font)
{
    // Each flag is tested on its own bit of the code; any weight other than bold becomes 400.
    font.lfWeight = (code & Bold) ? kBoldWeight : kNormalWeight;
    font.lfItalic = (code & Italic) ? 1 : 0;
}

CPXFontPropPage::FaceVariants CPXFontPropPage::VariantsOf(const QString& family)
{
    FaceVariants variants;
    for (const QString& style : QFontDatabase::styles(family)) {
        const bool bold = QFontDatabase::bold(family, style);
        const bool italic = QFontDatabase::italic(family, style);
        (bold ? (italic ? variants.boldItalic : variants.bold) : (italic ? variants.italic : variants.plain)) = true;
    }
    return variants;
}

// Traced: a plain face gets all four; a bold-only face gets Bold and BoldItalic; an italic-only
// face gets Italic and BoldItalic; a face with only bold italic gets just BoldItalic.
QList<int> CPXFontPropPage::OfferedStyles(const FaceVariants& v)
{
    QList<int> offered;
    if (v.plain)
        offered << Regular;
    const bool bold = v.plain || v.bold;
    const bool italic = v.plain || v.italic;
    if (bold)
        offered << Bold;
    if (italic)
        offered << Italic;
    if (v.boldItalic || (v.bold && v.italic) || bold || italic)
        offered << BoldItalic;
    return offered;
}

bool CPXFontPropPage::OnInitDialog()
{
    // The style is taken from the record before the faces are listed, so the first refill can
    // select it.
    m_nStyle = StyleCodeOf(m_logFont);
    {
        // Blocked so that adding the faces neither marks a face as chosen nor refills the other
        // combos.
        const QSignalBlocker blocker(m_face);
        m_face->EnumerateFonts(kDefaultCharSet);
    }
    return CDialog::OnInitDialog();
}

void CPXFontPropPage::fillSizesAndStyles()
{
    m_size->FillSizes();
    const QSignalBlocker blocker(m_style);
    m_style->clear();
    for (int code : OfferedStyles(VariantsOf(m_face->currentText())))
        for (const StyleLine& line : kStyleLines)
            if (line.code == code)
                m_style->addItem(LangString(line.textId), code);
    // The chosen code stays if the face offers it; otherwise the first offered line is taken, so
    // Italic on a bold-only face falls to Bold.
    int line = m_style->findData(m_nStyle);
    if (line < 0 && m_style->count() > 0) {
        line = 0;
        m_nStyle = m_style->itemData(0).toInt();
    }
    // With nothing offered, the line is -1 and nothing is selected.
    m_style->setCurrentIndex(line);
}

bool CPXFontPropPage::DoDataExchange(bool save)
{
    if (m_face->count() == 0) {
        // Nothing to choose from: the record stays as it came.
        for (QWidget* control : {static_cast<QWidget*>(m_face), static_cast<QWidget*>(m_style),
                                 static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_underline),
                                 static_cast<QWidget*>(m_strikeOut), static_cast<QWidget*>(m_colorControl)})
            if (control)
                control->setEnabled(false);
        return true;
    }
    if (save) {
        m_logFont = shownFont();
        if (m_colorControl)
            m_color = m_colorControl->GetColor();
        return true;
    }
    {
        const QSignalBlocker blocker(m_face);
        // The face is matched case-insensitively; if it is not listed, the family Qt would draw in
        // its place is tried.
        const QString face = WinApi::faceName(m_logFont);
        int line = m_face->findText(face, Qt::MatchFixedString);
        if (line < 0 && !face.isEmpty())
            line = m_face->findText(QFontInfo(QFont(face)).family(), Qt::MatchFixedString);
        m_face->setCurrentIndex(std::max(0, line));
        // The first family stands for a face nothing here can draw, and is
        // stored; a family drawn in place of the face leaves the face stored.
        m_bFaceChosen = line < 0;
    }
    // lfHeight may be negative; the combo shows its magnitude, and saving writes it back negated
    // through NegatedSize.
    m_size->setEditText(QString::number(std::abs(m_logFont.lfHeight)));
    fillSizesAndStyles();
    m_size->SetSize(std::abs(m_logFont.lfHeight));
    m_underline->setChecked(m_logFont.lfUnderline != 0);
    m_strikeOut->setChecked(m_logFont.lfStrikeOut != 0);
    if (m_colorControl)
        m_colorControl->SetColor(m_color);
    m_sample->update();
    return true;
}

WinApi::LOGFONT CPXFontPropPage::shownFont() const
{
    WinApi::LOGFONT font = m_logFont;
    if (m_face->count() == 0)
        return font;
    // An unchosen face keeps the record's own face name.
    if (m_bFaceChosen)
        WinApi::setFaceName(font, m_face->currentText());
    font.lfHeight = m_size->NegatedSize();
    ApplyStyleCode(m_nStyle, font);
    font.lfUnderline = m_underline->isChecked() ? 1 : 0;
    font.lfStrikeOut = m_strikeOut->isChecked() ? 1 : 0;
    return font;
}

QFont CPXFontPropPage::SampleFont() const
{
    CChartTarget screen;
    // The sample's point size is turned into pixels at this widget's vertical resolution.
    screen.dpiY = logicalDpiY();
    return screen.PointFont(shownFont());
}

bool CPXFontPropPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sample && event->type() == QEvent::Paint) {
        // The frame first, then the sample over it.
        m_sample->removeEventFilter(this);
        QCoreApplication::sendEvent(m_sample, event);
        m_sample->installEventFilter(this);
        paintSample();
        // Returning true keeps the frame from being painted a second time.
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

void CPXFontPropPage::paintSample()
{
    const QString text = LangString(kSampleTextId);
    // Nothing is drawn when there is no sample text or no faces.
    if (text.isEmpty() || m_face->count() == 0)
        return;
    QPainter painter(m_sample);
    const QRect field = m_sample->contentsRect();
    // Clipped so text wider than the field does not paint over the frame.
    painter.setClipRect(field);
    const QFont font = SampleFont();
    painter.setFont(font);
    painter.setPen(ColorRefToQColor(m_color));
    const QFontMetrics metrics(font, m_sample);
    const int width = metrics.horizontalAdvance(text);
    // Centred when it fits, else from the left edge; vertically the capital
    // letters stand in the middle.
    const int x = width <= field.width() ? field.left() + (field.width() - width) / 2 : field.left();
    const int baseline = field.top() + (field.height() + int(metrics.capHeight())) / 2;
    painter.drawText(QPoint(x, baseline), text);
}
