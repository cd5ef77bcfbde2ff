#pragma once

// "Attributes" (3698): the id and the class of the element that Create
// Division and Create Span wrap the selected text in.

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

namespace Ui { class IdAndClassDlg; }

class CIdAndClassDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3698;

    explicit CIdAndClassDlg(QWidget* parent = nullptr);
    ~CIdAndClassDlg() override;

    QString m_id;
    QString m_class;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::IdAndClassDlg> m_ui;
};
