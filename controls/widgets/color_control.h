#pragma once

// Two small controls that edit a colour in dialogs.
//
// CColorControl: a colour swatch with a drop-down button. The button opens a
// palette of 16 fixed colours (four columns of four); a click on the swatch,
// or Space, opens the colour dialog on the current colour, with the caller's
// 16 custom colours in place of the dialog's shared ones while it is open.
// A colour the user chose is told with colorChosen (the parent's command
// with code 1); SetColor from code repaints without telling.
//
// CHtmlColorControl: an editable combo box (control 451) with the 140 HTML
// colour names and a square button (201) that opens the colour dialog and
// shows the current colour. The text is kept as written; GetText gives it
// only while it stands for a colour.

#include "platform/archive/windows_records.h"

#include <QPushButton>
#include <QWidget>

#include <array>
#include <optional>

class CDialog;
class QComboBox;

inline constexpr WinApi::COLORREF kNoColor = WinApi::COLORREF(-1);

class CColorControl : public QWidget
{
    Q_OBJECT
public:
    explicit CColorControl(QWidget* parent = nullptr);

    // The palette's colours, in item order (item i: column i / 4, row i % 4).
    static const std::array<WinApi::COLORREF, 16>& PaletteColors();

    void SetColor(WinApi::COLORREF color);
    WinApi::COLORREF GetColor() const { return m_color; }

    // A combo box's size, so a layout gives the control the height of the
    // lists beside it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The caller's 16 custom colours for the colour dialog (not owned; null:
    // the dialog's shared set).
    void SetCustomColors(WinApi::COLORREF* colors) { m_customColors = colors; }

    QRect SwatchRect() const;
    QRect ButtonRect() const;

    // The palette under the button; the colour of the chosen item becomes the colour.
    void ShowPalette();
    // The colour dialog on the current colour.
    void OpenColorDialog();

signals:
    void colorChosen();

protected:
    // Shows the palette and returns the chosen item, -1 for none. Tests
    // choose like a user.
    virtual int ChoosePaletteItem(QPoint globalPoint);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ChangeColor(WinApi::COLORREF color);

    WinApi::COLORREF m_color = 0x00FFFFFF;
    WinApi::COLORREF* m_customColors = nullptr;
    bool m_hot = false;
    bool m_swatchPressed = false;
    bool m_swatchTracking = false;
    bool m_buttonPressed = false;
};

// The owner-drawn button of the HTML colour control: a push button with a
// swatch of its colour (none: kNoColor).
class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);
    void SetSwatch(WinApi::COLORREF color);
    WinApi::COLORREF GetSwatch() const { return m_swatch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WinApi::COLORREF m_swatch = kNoColor;
};

class CHtmlColorControl : public QWidget
{
    Q_OBJECT
public:
    explicit CHtmlColorControl(QWidget* parent = nullptr);

    // Stores and interprets the text and shows it ("transparent" shows empty).
    void SetText(const QString& text);
    // The combo box's text while it stands for a colour, else empty.
    QString GetText() const;
    // The colour of the text, kNoColor for none.
    WinApi::COLORREF GetColor() const { return m_color; }

    QComboBox* ComboBox() const { return m_combo; }
    CColorButton* Button() const { return m_button; }

    // The colour dialog on the current colour (the button's click).
    void OpenColorDialog();

signals:
    void colorChosen();

public:
    // The combo box's height, with the square button beside it: a layout
    // gives the control a row as tall as a combo box of its own.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Interpret();

    QString m_text;
    WinApi::COLORREF m_color = 0x00FFFFFF;
    QComboBox* m_combo;
    CColorButton* m_button;
};

// Registers "ColorControl32" and "HtmlColorControl" in the custom-control
// table, so that forms and code can make the controls by class name. True
// when the class is registered with this control (also when it was before),
// false when another control owns the name.
bool RegisterColorControlClass();
bool RegisterHtmlColorControlClass();

// The dialog data exchange of the two controls (by control id): saving reads
// the control, loading sets it.
void DDX_ColorControl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, WinApi::COLORREF& color);
void DDX_HtmlColorControl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& text);
