#pragma once

// The language dialog: the user-interface languages the installation
// offers, one combo-box entry each with the native language name as text and
// the language id as item data. In its start-up form (dialog 3010) it has the
// check box 301 "Do not show this message in the future" and ignores Cancel;
// in its menu form (dialog 3011) it has Cancel and no check box.
//
// Offered are the languages built into the program that hold the About box
// (dialog 3002) and every language bundle beside the program (a sub-folder
// whose name is a number with a non-zero low 16-bit word, holding
// "<program title>.rcc"), each language once. Only those whose profile text
// "Lang<ABBR>" of section "Settings" (user, else machine) is not empty are
// offered, unless that leaves none.

#include "platform/classlib/dialog.h"

#include <QList>
#include <QString>

#include <memory>

#include <cstdint>

class CWinApp;
class CLangResourceManager;

namespace Ui { class SelLangDlg; }

class CSelLangDlg : public CDialog
{
    Q_OBJECT
public:
    enum class Form { Startup, Menu };

    struct Entry
    {
        uint16_t language = 0;
        QString text;
        bool operator==(const Entry&) const = default;
    };

    // language: the one to preselect.
    CSelLangDlg(Form form, uint16_t language, QWidget* parent = nullptr);
    ~CSelLangDlg() override;

    // With exactly one language on offer, takes it and returns IDOK without
    // showing anything; otherwise the dialog runs as any other.
    int DoModal();

    // Lists these entries in place of the installation's languages, with
    // the one at the index preselected (a program offering other things by
    // language: the books of a help package).
    void SetEntries(const QList<Entry>& entries, int preselected);
    // The index of the entry chosen on OK.
    int GetSelection() const { return m_selection; }

    uint16_t GetLanguage() const { return m_language; }
    bool GetDoNotAskAgain() const { return m_doNotAskAgain; }

    // The entries the dialog lists for the application, in order: built-in
    // languages ascending, then the bundles by folder name. Entries whose
    // texts are equal get the native country name added: "%1 (%2)".
    static QList<Entry> OfferedLanguages(const CWinApp& app, const CLangResourceManager& resources);

    bool OnInitDialog() override;
    void OnCancel() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void FillList();

    std::unique_ptr<Ui::SelLangDlg> m_ui;
    const bool m_startup;
    uint16_t m_language;
    int m_selection = -1;
    bool m_doNotAskAgain = false;
    QList<Entry> m_entries;
    bool m_filled = false;
    int m_preselected = -1;
};
