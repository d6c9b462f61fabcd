# The Qt components several programs compile in: the progress dialog, copying list rows onto the
# clipboard, column widths and selected rows of lists, font descriptions for a point size, the
# list edited in place, the plots' Vertical Range dialogs, the sample range bar and the folder
# picker.
if(NOT KVQ_QT)
    return()
endif()

add_library(kvq_common_ui STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/CEditableListCtrl.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CEditableListCtrl.h
    ${CMAKE_CURRENT_SOURCE_DIR}/CMarkerRangeDlg.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CMarkerRangeDlg.h
    ${CMAKE_CURRENT_SOURCE_DIR}/CProgressDlg.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CProgressDlg.h
    ${CMAKE_CURRENT_SOURCE_DIR}/CSampleRangeBar.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CSampleRangeBar.h
    ${CMAKE_CURRENT_SOURCE_DIR}/CVerticalRangeDlg.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CVerticalRangeDlg.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ClipboardRows.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ClipboardRows.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ISampleRangeDoc.h
    ${CMAKE_CURRENT_SOURCE_DIR}/ListHelpers.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ListHelpers.h
    ${CMAKE_CURRENT_SOURCE_DIR}/MakeLogFont.cpp ${CMAKE_CURRENT_SOURCE_DIR}/MakeLogFont.h
    ${CMAKE_CURRENT_SOURCE_DIR}/CSelectFolderDialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CSelectFolderDialog.h)
set_target_properties(kvq_common_ui PROPERTIES AUTOMOC ON)
target_include_directories(kvq_common_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kvq_common_ui PUBLIC kvq_common kvq_ui kvq_options)

kvq_add_test(NAME kvq_common_ui_tests
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/CEditableListCtrlTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMarkerRangeDlgTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/CProgressDlgTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/CSampleRangeBarTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/CVerticalRangeDlgTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/ClipboardRowsTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/ListHelpersTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/MakeLogFontTest.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/CSelectFolderDialogTest.cpp
    LIBS kvq_common_ui kvq_ui_testing Qt6::Test)
