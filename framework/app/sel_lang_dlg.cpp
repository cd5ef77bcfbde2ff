/*
 * Finds the interface languages to offer and runs the choice among them. AvailableLanguages
 * gathers the built-in languages and the numbered bundle folders. OfferedLanguages filters these
 * by profile and tells equal names apart. FillList fills the combo box once unless SetEntries has
 * already done so. DoModal skips the dialog for a single entry; OnInitDialog picks the entry to
 * preselect, and DoDataExchange moves that index into the combo box and reads the choice back.
 * Which of the widgets id2 and id301 exists depends on the form.
 */
#include "framework/app/sel_lang_dlg.h"

#include "ui_sel_lang_dlg.h"

#include "framework/app/app_ids.h"
#include "framework/app/machine_profile.h"
#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_module.h"
#include "platform/winapi/lang_id.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

void appendOnce(QList<uint16_t>& list, uint16_t language)
{
    // Keeps the order in which languages are first found.
    if (!list.contains(language))
        list.append(language);
}

bool isDecimalNumber(const QString& text)
{
    // Signs, spaces and non-ASCII digits are rejected before any conversion.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Built-in languages holding the About box, then the bundles beside the
// program; a language found in both places counts once.
QList<uint16_t> AvailableLanguages(const CLangResourceManager& resources)
{
    QList<uint16_t> languages;
    if (const auto program = Resources::ResourceModule::program()) {
        for (uint16_t language : program->languages()) {
            if (program->dialog(language, IDD_ABOUTBOX))
                appendOnce(languages, language);
        }
    }
    const QDir folder(resources.GetProgramFolder());
    const QString bundleName = resources.GetProgramTitle() + QStringLiteral(".rcc");
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!isDecimalNumber(name))
            continue;
        bool ok = false;
        // ok is false when the number overflows; only the low word counts, so "65536" is skipped
        // (low word 0) and "66567" gives 1031.
        const uint32_t number = name.toUInt(&ok);
        const auto language = uint16_t(number & 0xFFFF);
        if (!ok || language == 0)
            continue;
        // A numbered folder counts only when it holds "<program title>.rcc" as a regular file.
        if (QFileInfo(folder.filePath(name + u'/' + bundleName)).isFile())
            appendOnce(languages, language);
    }
    return languages;
}

QString NativeLanguageName(uint16_t language)
{
    const WinApi::LanguageInfo info = WinApi::languageInfo(language);
    // A language without a native name is listed by its decimal id.
    return info.nativeLanguage.isEmpty() ? QString::number(language) : info.nativeLanguage;
}

} // namespace

CSelLangDlg::CSelLangDlg(Form form, uint16_t language, QWidget* parent)
    : CDialog(form == Form::Startup ? IDD_SELECT_LANGUAGE_START : IDD_SELECT_LANGUAGE, parent)
    , m_ui(std::make_unique<Ui::SelLangDlg>())
    , m_startup(form == Form::Startup)
    , m_language(language)
{
    // The widgets must exist before one of them is deleted.
    m_ui->setupUi(this);
    if (m_startup) {
        // The start-up form must end with a language: no Cancel, no close button.
        delete m_ui->id2;
        // Nulled so that later checks of the pointer see the widget as absent.
        m_ui->id2 = nullptr;
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    } else {
        delete m_ui->id301;
        m_ui->id301 = nullptr;
        connect(m_ui->id2, &QPushButton::clicked, this, &CSelLangDlg::OnCancel);
    }
    connect(m_ui->id1, &QPushButton::clicked, this, &CSelLangDlg::OnOK);
}

CSelLangDlg::~CSelLangDlg() = default;

QList<CSelLangDlg::Entry> CSelLangDlg::OfferedLanguages(const CWinApp& app, const CLangResourceManager& resources)
{
    const QList<uint16_t> available = AvailableLanguages(resources);
    QList<Entry> entries;
    // The filtered pass comes first; only when it yields nothing does the unfiltered pass list
    // every available language. With nothing available, both passes yield an empty list.
    for (bool filtered : {true, false}) {
        for (uint16_t language : available) {
            if (filtered) {
                const QString abbreviation = WinApi::languageInfo(language).abbreviation;
                if (GetProfileStringWithMachineDefault(app, QStringLiteral("Lang") + abbreviation).isEmpty())
                    continue;
            }
            entries.append({language, NativeLanguageName(language)});
        }
        if (!entries.isEmpty())
            break;
    }

    // Languages with the same native name (Portuguese of Brazil and of
    // Portugal) are told apart by their countries.
    QList<bool> shared(entries.size(), false);
    // Both entries of an equal pair are marked, because each one is compared with every other
    // entry.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        for (qsizetype j = 0; j < entries.size(); ++j) {
            if (i != j && entries[i].text.compare(entries[j].text, Qt::CaseInsensitive) == 0)
                shared[i] = true;
        }
    }
    // Every entry is marked before any is renamed, so renaming one entry cannot stop its partner
    // from matching.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (shared[i]) {
            const WinApi::LanguageInfo info = WinApi::languageInfo(entries[i].language);
            entries[i].text = QStringLiteral("%1 (%2)").arg(entries[i].text, info.nativeCountry);
        }
    }
    return entries;
}

void CSelLangDlg::SetEntries(const QList<Entry>& entries, int preselected)
{
    m_entries = entries;
    m_preselected = preselected;
    // The flag is set once the list is filled, so a later FillList keeps these entries instead of
    // the installation's languages.
    m_filled = false;
    m_ui->id451->clear();
    for (const Entry& entry : m_entries)
        m_ui->id451->addItem(entry.text, QVariant::fromValue(uint(entry.language)));
    m_filled = true;
}

void CSelLangDlg::FillList()
{
    // DoModal and OnInitDialog both call this, but the list is filled only once.
    if (m_filled)
        return;
    m_filled = true;
    // Without an application object the entries stay as they were.
    if (const CWinApp* app = AfxGetApp())
        m_entries = OfferedLanguages(*app, GetLangResourceManager());
    for (const Entry& entry : m_entries)
        m_ui->id451->addItem(entry.text, QVariant::fromValue(uint(entry.language)));
}

int CSelLangDlg::DoModal()
{
    FillList();
    // In this case m_selection stays -1 and the check box value stays false; an empty list still
    // shows the dialog.
    if (m_entries.size() == 1) {
        m_language = m_entries.first().language;
        return IDOK;
    }
    return CDialog::DoModal();
}

bool CSelLangDlg::OnInitDialog()
{
    FillList();
    if (m_preselected >= 0) {
        // An index past the end becomes -1, which DoDataExchange turns into the first entry.
        m_selection = m_preselected < m_entries.size() ? m_preselected : -1;
        const bool result = CDialog::OnInitDialog();
        raise();
        activateWindow();
        return result;
    }
    // The preselected language, else another of its primary language (the
    // German of Austria finds German), else English; the first entry only
    // when none of these is offered.
    m_selection = -1;
    const auto find = [this](auto matches) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (matches(m_entries[i].language))
                return int(i);
        }
        return -1;
    };
    m_selection = find([this](uint16_t language) { return language == m_language; });
    // When the primary language id is 0, the search by primary language is skipped.
    if (m_selection < 0 && WinApi::primaryLangId(m_language) != 0)
        m_selection = find([this](uint16_t language) {
            return WinApi::primaryLangId(language) == WinApi::primaryLangId(m_language);
        });
    if (m_selection < 0)
        m_selection = find([](uint16_t language) { return language == WinApi::Lang::EnglishUS; });
    const bool result = CDialog::OnInitDialog();
    raise();
    activateWindow();
    return result;
}

void CSelLangDlg::OnCancel()
{
    // In the start-up form Cancel does nothing, so the dialog stays open until OK.
    if (!m_startup)
        CDialog::OnCancel();
}

bool CSelLangDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // Without any match the first entry is selected.
        m_ui->id451->setCurrentIndex(m_selection >= 0 ? m_selection : (m_entries.isEmpty() ? -1 : 0));
        if (m_ui->id301)
            m_ui->id301->setChecked(m_doNotAskAgain);
        return true;
    }
    m_selection = m_ui->id451->currentIndex();
    // With an empty combo box the index is -1, and m_language keeps the preselected language.
    if (m_selection >= 0 && m_selection < m_entries.size())
        m_language = m_entries[m_selection].language;
    if (m_ui->id301)
        m_doNotAskAgain = m_ui->id301->isChecked();
    return true;
}
