// Identifiers shared by tavrelo.rc and the program.
#pragma once

#define IDI_TAVRELO 1
#define IDR_MAINMENU 100
#define IDR_ACCELERATORS 101
#define IDB_ABOUT 102

// Menu commands; the controls' own identifiers start at kFirstControlId.
#define IDM_EXIT 40001
#define IDM_HELP 40002
#define IDM_ABOUT 40003
// The words boxes' first item and its shortcut.
#define IDM_PHRASE 40004
