// ctest-label: frames
#include "framework/widgets/subclass_wnd.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The widget's own handling writes into the journal too.
class JournalWidget : public QWidget
{
public:
    QStringList* journal = nullptr;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User && journal)
            *journal << u"widget"_s;
        return QWidget::event(event);
    }
};

// A hook that notes each user event and passes it on unless told to keep it.
class NamedHook : public CSubclassWnd
{
public:
    NamedHook(QString name, QStringList& journal) : name(std::move(name)), journal(journal) {}
    ~NamedHook() override { journal << name + u" deleted"_s; }

    bool WindowProc(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return CSubclassWnd::WindowProc(event);
        journal << name;
        if (onEvent)
            onEvent(event);
        if (consume)
            return true;
        return CallDefault();
    }

    QString name;
    QStringList& journal;
    bool consume = false;
    std::function<void(QEvent*)> onEvent;
};

void SendUser(QWidget* widget)
{
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(SubclassWndTest, NewestHookFirstAndDetachingInAnyOrder)
{
    QStringList journal;
    JournalWidget widget;
    widget.journal = &journal;
    NamedHook a(u"A"_s, journal);
    NamedHook b(u"B"_s, journal);
    ASSERT_TRUE(a.Subclass(&widget));
    ASSERT_TRUE(b.Subclass(&widget));
    EXPECT_FALSE(b.Subclass(&widget));
    EXPECT_EQ(b.GetNext(), &a);

    SendUser(&widget);
    EXPECT_EQ(journal, (QStringList{u"B"_s, u"A"_s, u"widget"_s}));

    // A hook that keeps the event: nothing older sees it.
    journal.clear();
    b.consume = true;
    SendUser(&widget);
    EXPECT_EQ(journal, QStringList{u"B"_s});
    b.consume = false;

    // The oldest leaves first: the newer one goes on alone, its next gone.
    a.Unsubclass();
    EXPECT_EQ(b.GetNext(), nullptr);
    journal.clear();
    SendUser(&widget);
    EXPECT_EQ(journal, (QStringList{u"B"_s, u"widget"_s}));

    // The last one leaves: the widget's own handling alone.
    b.Unsubclass();
    journal.clear();
    SendUser(&widget);
    EXPECT_EQ(journal, QStringList{u"widget"_s});
    a.Unsubclass(); // not attached: nothing
}

TEST(SubclassWndTest, DestroyingTheWidgetDetachesAndDeletesAutoDeleteHooks)
{
    QStringList journal;
    auto* widget = new JournalWidget;
    NamedHook kept(u"kept"_s, journal);
    auto* owned = new NamedHook(u"owned"_s, journal);
    owned->SetAutoDelete(true);
    ASSERT_TRUE(kept.Subclass(widget));
    ASSERT_TRUE(owned->Subclass(widget));
    delete widget;
    EXPECT_EQ(journal, QStringList{u"owned deleted"_s});
    EXPECT_EQ(kept.GetWidget(), nullptr);

    // A hook destroyed while attached detaches itself.
    JournalWidget other;
    other.journal = &journal;
    {
        NamedHook shortLived(u"short"_s, journal);
        shortLived.Subclass(&other);
    }
    journal.clear();
    SendUser(&other);
    EXPECT_EQ(journal, QStringList{u"widget"_s});
}

TEST(SubclassWndTest, NestedEventsHaveTheirOwnCurrentRecord)
{
    QStringList journal;
    JournalWidget outer, inner;
    NamedHook outerHook(u"outer"_s, journal);
    NamedHook innerHook(u"inner"_s, journal);
    outerHook.Subclass(&outer);
    innerHook.Subclass(&inner);

    QList<QWidget*> seen;
    innerHook.onEvent = [&](QEvent*) { seen << CSubclassWnd::CurrentWidget(); };
    outerHook.onEvent = [&](QEvent* event) {
        seen << CSubclassWnd::CurrentWidget();
        SendUser(&inner);
        // Back in the outer handling: its own record again.
        seen << CSubclassWnd::CurrentWidget();
        EXPECT_EQ(CSubclassWnd::CurrentEvent(), event);
    };
    SendUser(&outer);
    EXPECT_EQ(seen, (QList<QWidget*>{&outer, &inner, &outer}));
    EXPECT_EQ(CSubclassWnd::CurrentEvent(), nullptr);
}

} // namespace
