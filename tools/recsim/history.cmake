# Recorders that hold a history (for the upload), built on the driver profiles.
add_library(tavlo_recsim_history STATIC
    ${CMAKE_CURRENT_LIST_DIR}/src/DriverProfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/HistoryProfiles.cpp)
target_include_directories(tavlo_recsim_history PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
set_target_properties(tavlo_recsim_history PROPERTIES AUTOMOC OFF)
target_link_libraries(tavlo_recsim_history PUBLIC tavlo_recsim)
