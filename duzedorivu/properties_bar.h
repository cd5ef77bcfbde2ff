#pragma once

// The "Metadata" pane of the main frame: a docking pane whose only child is
// an XML-described property grid. The frame and the question tree decide
// what it shows; the pane keeps the grid filling it, hands it the focus and
// gives it the menu font of the desktop, again whenever that changes.

#include <QDockWidget>

class CXmlPropertyGrid;

class CPropertiesBar : public QDockWidget
{
    Q_OBJECT
public:
    // The control id of the grid (its object name is "id2").
    static constexpr int kGridId = 2;

    explicit CPropertiesBar(const QString& title = QStringLiteral("Metadata"), QWidget* parent = nullptr);

    CXmlPropertyGrid* GetPropertyGrid() const { return m_pGrid; }
    // The application's interface font with the size, weight and slant of
    // the menu font, given to the grid.
    void SetPropListFont();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CXmlPropertyGrid* m_pGrid;
};
