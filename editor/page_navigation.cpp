/*
 * Turns the navigation filter's verdict into cancel or proceed. Instrument links and refused
 * external pages cancel with a message, silent ones cancel quietly, and only Proceed lets the
 * navigation continue.
 */
#include "editor/page_navigation.h"

#include "editor/design/navigation_filter.h"
#include "editor/editor_ids.h"
#include "platform/classlib/message_box.h"

bool RefusePageNavigation(const QString& url)
{
    switch (FilterNavigation(url)) {
    case NavigationVerdict::VirtualInstrument:
        AfxMessageBox(IDS_VIRTUAL_INSTRUMENT, MB_OK);
        return true;
    case NavigationVerdict::Silent:
        return true;
    case NavigationVerdict::ExternalRefused:
        AfxMessageBox(IDS_EXTERNAL_NAVIGATION, MB_OK, {url});
        return true;
    case NavigationVerdict::Proceed:
        break;
    }
    return false;
}
