#pragma once

// The dialog base. A dialog's layout is a Qt Designer form whose controls
// carry their identifiers as object names ("id301"); the caption and the
// control texts come from the resources under the dialog's identifier.
// DoModal runs through the message-box presenter, so tests answer dialogs
// like message boxes.

#include <QDialog>

#include <cstdint>

class CDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDialog(uint32_t dialogId, QWidget* parent = nullptr);

    uint32_t GetDialogId() const { return m_dialogId; }

    // IDOK or IDCANCEL (or the code given to EndDialog).
    int DoModal();

    // The control with that identifier, or null.
    QWidget* GetDlgItem(uint32_t controlId) const;
    template<class T>
    T* Item(uint32_t controlId) const { return qobject_cast<T*>(GetDlgItem(controlId)); }
    static QString ObjectNameOf(uint32_t controlId);
    // The identifier a control carries in its object name; 0 when it has none.
    static uint32_t ControlIdOf(const QObject* control);

    // Moves data between members and controls: to the controls when
    // `saveAndValidate` is false, from them (with validation) when true.
    // False when validation failed; the dialog then stays open.
    bool UpdateData(bool saveAndValidate = true);

    // Sets the texts and fills the controls; runs once before the dialog shows.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // The real modal loop (the default presenter runs this).
    int RunModalLoop();

protected:
    // Override to exchange data; return false when a value is invalid.
    virtual bool DoDataExchange(bool saveAndValidate);
    // Caption and control texts from the resources; controls the resources
    // do not name keep the form's text.
    void ApplyResourceTexts();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    uint32_t m_dialogId;
    int m_result = 0;
    bool m_initialised = false;
};
