#pragma once

// The image-selection form: row 1 is the question's base picture, rows 2
// and following its areas, each with the picture shown for it, its shape,
// coordinates and whether it is right.

#include "duzedorivu/forms/form_qa.h"

#include <QStringList>

class CButtonGroup;
class CExpandableGrid;

class CFormImageSel : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3508;
    static constexpr uint32_t kImagesLabel = 601;
    static constexpr uint32_t kOptionsGroup = 602;
    static constexpr uint32_t kGridPlaceholder = 401;
    static constexpr CommandId kNewImage = 202;
    static constexpr CommandId kDeleteImage = 203;
    static constexpr uint32_t kPictureFilter = 344;

    explicit CFormImageSel(CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    CExpandableGrid* GetGrid() const { return m_grid; }
    CButtonGroup* GetButtonGroup() const { return m_buttons; }

    // A picture for the focus row; for the base picture (row 1) its size
    // gives the one rectangle that covers it.
    void OnNewImage();
    void OnDeleteImage();

protected:
    void ExchangeItem(bool saving, CItemQA& item) override;

private:
    CButtonGroup* m_buttons = nullptr;
    CExpandableGrid* m_grid = nullptr;
    QStringList m_shapes;
};
