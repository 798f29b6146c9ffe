# Command texts, the number form and the reply parser: no port, no widgets, easy to test alone.
add_library(velmora_protocol STATIC
    ${CMAKE_CURRENT_LIST_DIR}/charger_protocol.cpp ${CMAKE_CURRENT_LIST_DIR}/charger_protocol.h
    ${CMAKE_CURRENT_LIST_DIR}/number_form.cpp ${CMAKE_CURRENT_LIST_DIR}/number_form.h
    ${CMAKE_CURRENT_LIST_DIR}/reply_parser.cpp ${CMAKE_CURRENT_LIST_DIR}/reply_parser.h)
target_link_libraries(velmora_protocol PUBLIC velmora_store Qt6::Core)
