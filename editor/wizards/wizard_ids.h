/*
 * Gathers the integer identifiers the course wizards share. The page ids are int32_t, the element
 * type of the page orders that wizard_flows.cpp builds and switches on. The message ids are
 * uint32_t, which WizardMessage::id and WizardPages::Say take, and Ask loads each one's string by
 * that id. The values must stay distinct within each group, since code compares them for equality.
 */
#pragma once

// Page, string and command identifiers of the Editor's course wizards.

#include <cstdint>

// Pages of the new-course wizard.
inline constexpr int32_t IDD_NEWCOURSE_WELCOME = 3520;
// The new-course pages run from 3520 to 3526 without gaps, in the order ForCommand adds them for
// the New command.
inline constexpr int32_t IDD_NEWCOURSE_TYPE = 3521;
inline constexpr int32_t IDD_NEWCOURSE_NEW = 3522;
inline constexpr int32_t IDD_NEWCOURSE_REGISTER = 3523;
inline constexpr int32_t IDD_NEWCOURSE_EXISTING = 3524;
inline constexpr int32_t IDD_NEWCOURSE_OPTIONS = 3525;
inline constexpr int32_t IDD_NEWCOURSE_READY = 3526;

// Pages of the import wizard.
inline constexpr int32_t IDD_IMPORT_MANIFEST = 3601;
// No flow in wizard_flows.cpp refers to these import pages.
inline constexpr int32_t IDD_IMPORT_PAGES = 3602;
inline constexpr int32_t IDD_IMPORT_INSERT = 3603;
inline constexpr int32_t IDD_IMPORT_DONE = 3604;

// Pages of the installation package wizard.
inline constexpr int32_t IDD_DEPLOY_WELCOME = 3679;
// DeployFlow::Pages lists these six in this order. The initial order leaves out SETUP and REGISTER
// until the type page picks a setup file.
inline constexpr int32_t IDD_DEPLOY_TYPE = 3680;
inline constexpr int32_t IDD_DEPLOY_ZIP = 3681;
inline constexpr int32_t IDD_DEPLOY_SETUP = 3682;
inline constexpr int32_t IDD_DEPLOY_REGISTER = 3683;
inline constexpr int32_t IDD_DEPLOY_READY = 3684;

// Messages.
inline constexpr uint32_t IDS_FOLDER_NOT_AUTHORIZED = 405;
inline constexpr uint32_t IDS_COURSE_WRITE_PROTECTED = 407;
inline constexpr uint32_t IDS_COURSE_FOLDER_NO_RIGHTS = 408;
inline constexpr uint32_t IDS_COURSE_MANIFEST_MISSING = 409;
inline constexpr uint32_t IDS_CHOOSE_MANIFEST = 509;
inline constexpr uint32_t IDS_DEFAULT_COURSE_TITLE = 725;
inline constexpr uint32_t IDS_ENTER_COURSE_ID = 726;
inline constexpr uint32_t IDS_ENTER_PROJECT_NAME = 727;
inline constexpr uint32_t IDS_ENTER_CATEGORY = 728;
inline constexpr uint32_t IDS_INVALID_NAME_CHARACTERS = 729;
inline constexpr uint32_t IDS_COURSE_ID_IN_USE = 730;
inline constexpr uint32_t IDS_CHOOSE_DESTINATION = 744;
inline constexpr uint32_t IDS_FOLDER_NOT_EMPTY = 746;
inline constexpr uint32_t IDS_ENTER_ZIP_NAME = 757;
inline constexpr uint32_t IDS_ENTER_PROGRAM_NAME = 758;
inline constexpr uint32_t IDS_INVALID_COURSE_FILE = 761;
inline constexpr uint32_t IDS_INVALID_FILE_FORMAT = 762;
inline constexpr uint32_t IDS_ZIP_WITHOUT_MANIFEST = 763;
inline constexpr uint32_t IDS_NO_COURSE_STRUCTURE = 764;
inline constexpr uint32_t IDS_PACKED_COURSE_NOT_EDITABLE = 765;
inline constexpr uint32_t IDS_ZIP_ENTRY_REFUSED = 766;
inline constexpr uint32_t IDS_COURSE_COPY_FAILED = 767;
inline constexpr uint32_t IDS_PACKAGE_TEMP_FAILED = 947;
inline constexpr uint32_t IDS_PACKAGE_CABINET_FAILED = 948;
inline constexpr uint32_t IDS_PACKAGE_SETUP_MISSING = 949;
inline constexpr uint32_t IDS_PACKAGE_OPEN_FAILED = 950;
inline constexpr uint32_t IDS_PACKAGE_ATTACH_FAILED = 951;
// The message ids do not follow a single range; each is used only by the value given here.
inline constexpr uint32_t IDS_CANNOT_OPEN_FILE = 1033;
inline constexpr uint32_t IDS_ENTER_FOLDER_NAME = 1045;
inline constexpr uint32_t IDS_FOLDER_DOES_NOT_EXIST = 1046;
inline constexpr uint32_t IDS_ONLY_FILE_SYSTEM_COURSES = 3720;
inline constexpr uint32_t IDS_FILE_NOT_FOUND = 61729;

// Commands of the project document that run the wizards (with File New).
inline constexpr uint32_t ID_IMPORT_COURSE = 32502;
// The four course commands are consecutive; ID_CREATE_PACKAGE stands apart in a lower range.
inline constexpr uint32_t ID_NEW_COURSE = 32503;
inline constexpr uint32_t ID_EDIT_COURSE = 32504;
inline constexpr uint32_t ID_CREATE_COURSE = 32505;
inline constexpr uint32_t ID_CREATE_PACKAGE = 30007;
