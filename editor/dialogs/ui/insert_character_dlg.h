#pragma once

// Symbol (3637): a character chosen from the palette of a symbol group in a
// font, or a text typed in its place, optionally in that font.

#include "framework/xml/xml_dom.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class InsertCharacterDlg; }
class CWndPalette;

class CInsertCharacterDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3637;

    // The templates document holds the symbol groups.
    CInsertCharacterDlg(const XmlDocument& templates, const QString& fontName, QWidget* parent = nullptr);
    ~CInsertCharacterDlg() override;

    bool useFont = false;
    QString fontName;
    QString text;
    int32_t groupIndex = 0;

    CWndPalette* Palette() const { return m_palette; }

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void showGroup();

    std::unique_ptr<Ui::InsertCharacterDlg> m_ui;
    XmlDocument m_templates;
    CWndPalette* m_palette = nullptr;
};
