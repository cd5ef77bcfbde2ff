/*
 * Numeric identifiers for Setup, in three groups. IDD values name pages and dialogs. IDC values
 * name controls and become object names through ObjectNameOf. IDS values are string resources read
 * with LoadResourceString. The page and dialog ids are int32_t because the wizard's page order is
 * a vector of int32_t. The control and string ids are uint32_t, the type the sheet's caption id
 * and the resource lookups take.
 */
#pragma once

#include <cstdint>

// Page, dialog, control and string identifiers of Setup.
namespace SetupIds {

// Page ids are stored in the sheet's page order. Zero is not a page id there: RemovePageFromOrder
// never removes 0, and a start page of 0 means no start page.
inline constexpr int32_t IDD_DUMMY = 500;
inline constexpr int32_t IDD_LANGSEL = 501;
inline constexpr int32_t IDD_WELCOME = 502;
inline constexpr int32_t IDD_PREPARE = 503;
inline constexpr int32_t IDD_README = 504;
inline constexpr int32_t IDD_README_ACCEPT = 505;
inline constexpr int32_t IDD_SETUPTYPE = 506;
inline constexpr int32_t IDD_SELECTPATH = 507;
inline constexpr int32_t IDD_FEATURES = 509;
inline constexpr int32_t IDD_VERIFYREADY = 510;
inline constexpr int32_t IDD_PROGRESS = 511;
inline constexpr int32_t IDD_DONE = 512;
// Passed to CDialog by the post-install dialog as its dialog id.
inline constexpr int32_t IDD_POSTINSTALL = 514;

// The header picture of the inner pages.
inline constexpr uint32_t IDB_HEADER = 5;

// Control ids are turned into object names with ObjectNameOf, so code can find a widget by its id.
// They only need to be unique among the widgets of one window.
inline constexpr uint32_t IDC_TITLE = 101;
inline constexpr uint32_t IDC_TEXT = 102;
inline constexpr uint32_t IDC_STATUS = 103;
inline constexpr uint32_t IDC_TEXT2 = 104;
inline constexpr uint32_t IDC_EDIT = 151;
// Object name of the read-only text view in the post-install dialog.
inline constexpr uint32_t IDC_RICHEDIT = 191;
inline constexpr uint32_t IDC_BUTTON1 = 201;
inline constexpr uint32_t IDC_BUTTON2 = 202;
inline constexpr uint32_t IDC_ACCEPT = 301;
inline constexpr uint32_t IDC_TYPICAL = 351;
inline constexpr uint32_t IDC_CUSTOM = 352;
inline constexpr uint32_t IDC_ONLY_ME = 354;
inline constexpr uint32_t IDC_EVERYONE = 355;
inline constexpr uint32_t IDC_LANGUAGES = 401;
// A control id, separate from the progress page id IDD_PROGRESS. The two live in different groups
// and are not interchangeable.
inline constexpr uint32_t IDC_PROGRESS = 551;
inline constexpr uint32_t IDC_INSTALL_FOR = 601;
inline constexpr uint32_t IDC_PACKAGES = 901;
// Names the Info button that the wizard sheet adds to its button row.
inline constexpr uint32_t IDC_INFO = 16;

// String resource ids. Each one is passed to LoadResourceString to get the text shown in the
// interface.
inline constexpr uint32_t IDS_APPNAME_DEFAULT = 9002;
inline constexpr uint32_t IDS_CONFIRM_CANCEL = 9016;
inline constexpr uint32_t IDS_UNKNOWN_ERROR = 9017;
inline constexpr uint32_t IDS_PAGE_ERROR = 9018;
// Label of the post-install dialog's OK button, set in OnInitDialog.
inline constexpr uint32_t IDS_OK = 9020;
inline constexpr uint32_t IDS_BACK = 9021;
inline constexpr uint32_t IDS_NEXT = 9022;
inline constexpr uint32_t IDS_CANCEL = 9023;
inline constexpr uint32_t IDS_FINISH = 9024;
inline constexpr uint32_t IDS_OUT_OF_DISK = 9028;
inline constexpr uint32_t IDS_CAPTION = 9029;
inline constexpr uint32_t IDS_WELCOME = 9031;
inline constexpr uint32_t IDS_WELCOME_TEXT = 9032;
inline constexpr uint32_t IDS_LEGAL1 = 9051;
inline constexpr uint32_t IDS_LEGAL2 = 9052;
inline constexpr uint32_t IDS_PREPARE = 9053;
inline constexpr uint32_t IDS_README_TITLE = 9057;
inline constexpr uint32_t IDS_README_SUBTITLE = 9058;
inline constexpr uint32_t IDS_SETUPTYPE_TITLE = 9059;
inline constexpr uint32_t IDS_SETUPTYPE_SUBTITLE = 9060;
inline constexpr uint32_t IDS_PATH_TITLE = 9061;
inline constexpr uint32_t IDS_PATH_SUBTITLE = 9062;
inline constexpr uint32_t IDS_BROWSE_TITLE = 9064;
inline constexpr uint32_t IDS_PROGRESS_TITLE = 9069;
inline constexpr uint32_t IDS_PROGRESS_SUBTITLE = 9070;
inline constexpr uint32_t IDS_PROGRESS_TEXT = 9071;
inline constexpr uint32_t IDS_READY_TITLE = 9072;
inline constexpr uint32_t IDS_READY_SUBTITLE = 9073;
inline constexpr uint32_t IDS_READY_TEXT = 9074;
inline constexpr uint32_t IDS_DONE_TITLE = 9075;
inline constexpr uint32_t IDS_CANCELLED_TITLE = 9076;
inline constexpr uint32_t IDS_FAILED_TITLE = 9077;
inline constexpr uint32_t IDS_DONE_TEXT = 9078;
inline constexpr uint32_t IDS_RESTART_TEXT = 9079;
inline constexpr uint32_t IDS_CANCELLED_TEXT = 9080;
inline constexpr uint32_t IDS_FAILED_TEXT = 9081;
inline constexpr uint32_t IDS_RESTART_FAILED = 9082;
inline constexpr uint32_t IDS_FEATURES_TITLE = 9083;
inline constexpr uint32_t IDS_FEATURES_SUBTITLE = 9084;
inline constexpr uint32_t IDS_INSTALLER_ERROR = 9090;
inline constexpr uint32_t IDS_INSTALLING_DRIVERS = 9097;
// Text of the sheet's Info button.
inline constexpr uint32_t IDS_INFO_BUTTON = 9098;
inline constexpr uint32_t IDS_DRIVERS_NOT_INSTALLED = 9099;
// These three lie outside the 9000 range of the others but are read through LoadResourceString in
// the same way.
inline constexpr uint32_t IDS_SETUP = 57344;
inline constexpr uint32_t IDS_BROWSE_CUE = 61447;
inline constexpr uint32_t IDS_FILE_NOT_FOUND = 61858;

} // namespace SetupIds
