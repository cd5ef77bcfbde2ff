#pragma once

// Turns a text label into a web link: underlined text in link colours, a
// hand cursor, a tooltip with the address, hover highlighting, and opening
// the address when clicked: first through the URL opener (the desktop's
// handler), else with the browser registered for ".htm" files (HKCR), and a
// message naming the reason when both fail (string 1280 with 1281-1289).

#include "platform/archive/windows_records.h"
#include "platform/classlib/object_guard.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

#include <QLabel>
class CDialog;

class CHyperLink : public QObject
{
    Q_OBJECT
public:
    // Opens an address; false when it could not (the link then reports
    // code 31, no application associated).
    using UrlOpener = std::function<bool(const QString& address)>;
    // Installs the opener every link uses (the programs: the desktop's
    // handler); returns the previous one. Without one, every open fails
    // over to the registered browser.
    static UrlOpener SetUrlOpener(UrlOpener opener);

    explicit CHyperLink(QObject* parent = nullptr);
    ~CHyperLink() override;

    // Attaches to a label: an empty address becomes its text, an empty text
    // the address; the font is underlined, the cursor a hand, the tooltip
    // the address.
    bool Attach(QLabel* label);
    bool SubclassDlgItem(uint32_t controlId, CDialog* dialog);
    QLabel* GetLabel() const { return m_label.get(); }

    void SetUrl(const QString& address);
    const QString& GetUrl() const { return m_url; }
    void SetUnderline(bool underline);
    void SetVisited(bool visited);
    bool IsVisited() const { return m_visited; }
    void SetAdjustToFit(bool adjust) { m_adjustToFit = adjust; }
    // Resizes the label to its text within its parent.
    void AdjustToFit();

    // The colour the text has now.
    QColor CurrentColor() const;
    static QColor LinkColor() { return QColor(0, 0, 238); }
    static QColor VisitedColor() { return QColor(85, 26, 139); }

    // Opens the address (see above); on success the link counts as visited.
    virtual bool FollowLink();
    // Shows string 1280 with the text for the failure code.
    void ReportError(int code);
    // The string id of a failure code's text.
    static uint32_t ErrorStringId(int code);
    // The browser fallback alone: 32 when the browser was started, 2 when
    // not, 31 when no browser is registered.
    static int OpenWithRegisteredBrowser(const QString& address);

protected:
    virtual void OnMouseEnter() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyStyle();

    CObjectGuard<QLabel> m_label;
    QString m_url;
    QColor m_hoverColor;
    bool m_hovering = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_adjustToFit = true;
    bool m_pressed = false;
};
