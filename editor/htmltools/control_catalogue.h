#pragma once

// The registered controls a page author may insert as "object" elements:
// the classes of HKCR "CLSID" that implement the control category, with a
// name and a server file, split into those the user chose to show and the
// rest by the profile section "ActiveX Controls" (one DWORD per shown class,
// named by its braced identifier).

#include <QList>
#include <QString>
#include <QUuid>

struct ActiveXControlClass
{
    QUuid classId;
    QString name;       // the class key's default value
    QString serverPath; // the server file, which exists
};

class CControlCatalogue
{
public:
    static const QString ProfileSection; // "ActiveX Controls"
    static const QUuid ControlCategory;  // {40FC6ED4-2438-11CF-A3DB-080036F12502}

    // Reads the registered controls; the profile key is the program's key of
    // the section ("Software\...\<program>\ActiveX Controls"). Classes
    // without a name or whose server file is missing are left out.
    void Load(const QString& profileKey);

    const QList<ActiveXControlClass>& Shown() const { return m_shown; }
    const QList<ActiveXControlClass>& Hidden() const { return m_hidden; }
    // The shown classes followed by the hidden ones: the customize list.
    QList<ActiveXControlClass> All() const { return m_shown + m_hidden; }

    // The customize list's answer: one tick per entry of All(), in its order.
    // The ticked classes become the shown set, the others the hidden one.
    void Customize(const QList<bool>& ticked);
    // Replaces the profile section by the shown set, each with 1.
    bool SaveShown(const QString& profileKey) const;

    // Whether a control of the class could be made: its catalogue entry and
    // server file exist now.
    static bool CanCreate(const QUuid& classId);

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
    static QString BracedId(const QUuid& classId);
    // The markup inserted for a new control: an empty object element of the
    // class and size in a paragraph of its own.
    static QString InsertMarkup(const QUuid& classId, int width = 100, int height = 200);

private:
    QList<ActiveXControlClass> m_shown;
    QList<ActiveXControlClass> m_hidden;
};
