#pragma once

// Asks for the size of a matrix: rows and columns, each 1 to 10. A size
// the palette item already fixes is shown and cannot be changed.

#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class MatrixDlg; }

class CMatrixDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t IDD = 102;
    static constexpr int kMaxSize = 10;

    explicit CMatrixDlg(QWidget* parent = nullptr);
    ~CMatrixDlg() override;

    // -1: open; it is shown as 1 and can be edited.
    int rows = -1;
    int columns = -1;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::MatrixDlg> m_ui;
};
