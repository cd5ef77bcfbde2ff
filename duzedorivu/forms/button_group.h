#pragma once

// A row of small picture buttons with tool tips on a static label: the
// label's text stays at the left, the buttons follow it. Button i sends the
// command first + i to the nearest command target among the parents (the
// form or dialog that holds the label).

#include <QLabel>
#include <QList>

#include <cstdint>

class QToolButton;

class CButtonGroup : public QLabel
{
    Q_OBJECT
public:
    // The images are cut from the bitmap resource: each as wide as the
    // bitmap's width divided by the count (a remainder is dropped), magenta
    // transparent. The tool tips are the ";" pieces of the string.
    CButtonGroup(int buttonCount, uint32_t bitmapId, uint32_t firstCommand, uint32_t toolTipStringId,
                 QWidget* parent = nullptr);

    // Takes the place of the parent's static with that id: its geometry,
    // text, id and place among its siblings; the static is deleted. False
    // when the parent has no such control.
    bool AttachToStatic(uint32_t controlId, QWidget* parent);

    int GetButtonCount() const { return int(m_buttons.size()); }
    QToolButton* GetButton(int index) const { return m_buttons.value(index); }
    uint32_t GetFirstCommand() const { return m_firstCommand; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The label's text may be set after the buttons were placed (resource
    // texts): they move behind it before it is drawn.
    void paintEvent(QPaintEvent* event) override;

private:
    void placeButtons();
    void sendCommand(int index);

    uint32_t m_firstCommand;
    QString m_placedFor;
    QList<QToolButton*> m_buttons;
};
