#pragma once

// The size-unit control: a value field (a keyword combo box in keyword mode),
// up and down arrows and a unit list, editing one CSS length such as "12px",
// "1.5em" or "auto". Its rules are those of SizeUnitValue; the control shows
// them. Dialog forms make it by the class name "SizeUnitControl".

#include "editor/design/size_unit_value.h"

#include <QWidget>

#include <cstdint>

class CDialog;
class QComboBox;
class QLineEdit;
class QToolButton;

class CSizeUnitControl : public QWidget
{
    Q_OBJECT
public:
    explicit CSizeUnitControl(QWidget* parent = nullptr, uint16_t flags = 0, const QString& keywords = QString());

    // The style bits and the ";"-separated keyword list (non-empty: keyword
    // mode); the value is emptied.
    void Configure(uint16_t flags, const QString& keywords);

    void SetText(const QString& text);
    QString GetText() const;
    // The arrows' range; -1000 to 1000 unless set.
    void SetRange(int lower, int upper);
    // One step of the arrows (or of the arrow keys in the value field).
    void StepBy(int steps);

    const SizeUnitValue& Value() const { return m_value; }
    // The value field: a QLineEdit, or an editable QComboBox in keyword mode.
    QWidget* ValueField() const;
    QComboBox* UnitList() const { return m_units; }

    // As tall as the value field or the unit list, whichever is taller.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void Show();

    SizeUnitValue m_value;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_keywords = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QComboBox* m_units = nullptr;
    bool m_showing = false;
};

// Registers "SizeUnitControl" in the custom-control table. True when it is
// registered with this control (also when it was before).
bool RegisterSizeUnitControlClass();

// Saving reads the control's length into the text, loading shows the text.
void DDX_SizeUnit(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& text);
// The same; loading also sets the arrows' range.
void DDX_SizeUnitRange(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& text, int lower,
                       int upper);
