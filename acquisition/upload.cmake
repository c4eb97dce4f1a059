# Upload of a recorder's stored history into a native data file: the session without Qt
# (identification, range rules, file preparation, the three transfers) and its dialog.
set(UPLOAD_DIR ${CMAKE_CURRENT_LIST_DIR}/upload)

add_library(tavlo_upload_core STATIC
    ${UPLOAD_DIR}/src/CUploadSession.cpp
    ${UPLOAD_DIR}/src/CUploadSessionPrepare.cpp
    ${UPLOAD_DIR}/src/CUploadTransfer.cpp
    ${UPLOAD_DIR}/src/UploadDescriptor.cpp
    ${UPLOAD_DIR}/src/UploadIdentity.cpp
    ${UPLOAD_DIR}/src/UploadRules.cpp
    ${UPLOAD_DIR}/src/UploadTexts.cpp)
target_include_directories(tavlo_upload_core PUBLIC ${UPLOAD_DIR}/include
    PRIVATE ${UPLOAD_DIR}/src)
set_target_properties(tavlo_upload_core PROPERTIES AUTOMOC OFF)
target_link_libraries(tavlo_upload_core
    PUBLIC tavlo_link tavlo_datafile tavlo_records
    PRIVATE tavlo_driver_rules tavlo_driver_host tavlo_lang tavlo_platform)

add_library(tavlo_upload STATIC
    ${UPLOAD_DIR}/qt/CComUpDlg.cpp
    ${UPLOAD_DIR}/qt/CUploadWorker.cpp)
target_include_directories(tavlo_upload PUBLIC ${UPLOAD_DIR}/qt)
target_link_libraries(tavlo_upload
    PUBLIC tavlo_upload_core Qt6::Widgets
    PRIVATE tavlo_appcore tavlo_lang tavlo_lang_qt tavlo_platform QComm QViewDft)
