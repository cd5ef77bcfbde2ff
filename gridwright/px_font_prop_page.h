#pragma once

// The Font page: a font record (height in points) edited by face, style,
// size, underline and strike-out, with a sample drawn in the chosen font;
// dialog 3006 adds a text colour, dialog 3007 has none. The faces are the
// screen's scalable families, each once; the styles offered follow the
// variants the chosen face has. A face the system lacks shows as the family
// drawn in its place, and stays in the record until another face is chosen.

#include "platform/archive/windows_records.h"
#include "platform/classlib/dialog.h"

#include <QList>

#include <memory>

class CColorControl;
class CFontComboBox;
class CFontEnumerator;
class CPXSizeComboBox;
class QCheckBox;
class QComboBox;
class QFrame;

class CPXFontPropPage : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3007;
    static constexpr uint32_t IDD_WITH_COLOR = 3006;
    enum ControlId : uint32_t {
        IdStrikeOut = 301, IdUnderline = 302, IdFace = 451, IdStyle = 452, IdSize = 453,
        IdColor = 901, IdSample = 902,
    };
    // Style codes: bit 1 italic, 32 bold, 64 regular.
    enum StyleCode : int { Italic = 1, Bold = 32, BoldItalic = 33, Regular = 64 };
    static constexpr uint32_t kSampleTextId = 65053;

    // `enumerator` lists the families (null: the font database's).
    CPXFontPropPage(const WinApi::LOGFONT& font, bool withColor, QWidget* parent = nullptr,
                    std::shared_ptr<CFontEnumerator> enumerator = {});

    const WinApi::LOGFONT& GetLogFont() const { return m_logFont; }
    WinApi::COLORREF GetColor() const { return m_color; }
    void SetColor(WinApi::COLORREF color) { m_color = color; }

    // The style code of a font record: weight 700 or more is bold.
    static int StyleCodeOf(const WinApi::LOGFONT& font);
    // Weight 700 for a bold code, else 400; italic from bit 1.
    static void ApplyStyleCode(int code, WinApi::LOGFONT& font);

    // Which variants a face has: plain, bold, italic, bold italic.
    struct FaceVariants
    {
        bool plain = false;
        bool bold = false;
        bool italic = false;
        bool boldItalic = false;
    };
    static FaceVariants VariantsOf(const QString& family);
    // Regular with a plain variant; Bold with a plain or bold one; Italic
    // with a plain or italic one; Bold Italic with a bold italic one, with
    // both a bold and an italic one, or when Bold or Italic is offered.
    static QList<int> OfferedStyles(const FaceVariants& variants);

    // The font the sample is drawn in, at the screen's resolution.
    QFont SampleFont() const;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sizes and the styles the selected face offers.
    void fillSizesAndStyles();
    // The record as the controls show it now (without checks).
    WinApi::LOGFONT shownFont() const;
    void paintSample();

    WinApi::LOGFONT m_logFont;
    WinApi::COLORREF m_color = 0;
    bool m_withColor;
    int m_nStyle = Regular;
    // Until another face is chosen, the record keeps its own face name, also
    // when the list shows the family drawn in its place.
    bool m_bFaceChosen = false;
    CFontComboBox* m_face = nullptr;
    QComboBox* m_style = nullptr;
    CPXSizeComboBox* m_size = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    CColorControl* m_colorControl = nullptr;
    QFrame* m_sample = nullptr;
};
