# Command texts, the number form and the reply parser, without a port.
velmora_add_test(charger_protocol_test ${CMAKE_CURRENT_LIST_DIR}/charger_protocol_test.cpp)
target_link_libraries(charger_protocol_test PRIVATE velmora_protocol)

velmora_add_test(number_form_test ${CMAKE_CURRENT_LIST_DIR}/number_form_test.cpp)
target_link_libraries(number_form_test PRIVATE velmora_protocol)

velmora_add_test(reply_parser_test ${CMAKE_CURRENT_LIST_DIR}/reply_parser_test.cpp)
target_link_libraries(reply_parser_test PRIVATE velmora_protocol)
