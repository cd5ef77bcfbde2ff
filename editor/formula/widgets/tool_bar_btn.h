#pragma once

// A palette button of the formula dialog: it shows the first picture of
// its palette with a drop-down arrow and opens the palette's popup below
// itself. The chosen index reaches the dialog through paletteItem, -1 when
// the popup closed without a choice.

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <cstdint>

class CToolBarDlg;

class CToolBarBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit CToolBarBtn(QWidget* parent = nullptr);
    ~CToolBarBtn() override;

    // The palette: pictures `width` pixels wide cut from the bitmap
    // resource, the colour transparent. False when the bitmap is missing.
    bool SetPalette(int columns, uint32_t bitmapId, int width, uint32_t transparent);
    // The same with pictures at hand.
    void SetPalette(int columns, QList<QPixmap> images);
    const QList<QPixmap>& Images() const { return m_images; }
    int GetColumns() const { return m_columns; }
    int GetCurrentItem() const { return m_currentItem; }

    // Opens the popup (the button's click).
    void OpenPopup();
    CToolBarDlg* GetPopup() const;

    QSize sizeHint() const override;

signals:
    // (index, the button's control id); index -1: closed without a choice.
    void paletteItem(int index, int buttonId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onChosen();
    void onCancelled();
    int arrowWidth() const;

    QList<QPixmap> m_images;
    QPointer<CToolBarDlg> m_popup;
    int m_columns = 4;
    int m_currentItem = 0;
    bool m_showCurrent = false; // the button always shows picture 0
};
