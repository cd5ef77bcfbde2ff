#pragma once

// The Customize dialog: the face and size of the font of the question
// forms, and what Copy HTML of the question tree puts on the clipboard.

#include "platform/archive/windows_records.h"
#include "platform/classlib/dialog.h"

class CCustomizeQA : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3521;
    static constexpr uint32_t kFaceCombo = 451;
    static constexpr uint32_t kSizeEdit = 151;
    static constexpr uint32_t kAsHtml = 351;
    static constexpr uint32_t kAsPlaceholder = 352;
    static constexpr int kMinimumSize = 5;
    static constexpr int kMaximumSize = 50;

    // Starts from the font record and the copy type (0 HTML, 1 placeholder).
    CCustomizeQA(const WinApi::LOGFONT& font, int copyType, QWidget* parent = nullptr);

    // The record with the chosen face (at most 31 characters) and height.
    WinApi::LOGFONT GetFont() const { return m_font; }
    int GetCopyType() const { return m_copyType; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    WinApi::LOGFONT m_font;
    int m_copyType;
};

// Runs the dialog on the forms' font and the copy type; after OK the font
// is current and stored in the profile, the copy type is given back, and
// true is returned. The caller stores the copy type and has the forms
// apply the new font.
bool RunCustomizeDialog(int& copyType, QWidget* parent = nullptr);
