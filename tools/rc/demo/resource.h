// Ids of the demonstration dialog's resources.
#define IDD_DEMO 100
#define IDB_PICTURE 200
#define IDI_DISC 300
// Control ids are consecutive, which the radio-button range in demo.cpp relies on.
#define IDC_NAME 1001
#define IDC_TYPICAL 1002
#define IDC_COMPACT 1003
#define IDC_CUSTOM 1004
#define IDC_SHORTCUT 1005
#define IDC_FOLDER 1006
#define IDC_LIST 1007
#define IDC_PROGRESS 1008
#define IDS_TITLE 1
#define IDS_WELCOME 2
