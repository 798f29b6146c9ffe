if(TARGET velmora_commands AND TARGET velmora_sim)
    velmora_add_test(charger_commands_test ${CMAKE_CURRENT_LIST_DIR}/charger_commands_test.cpp)
    target_link_libraries(charger_commands_test PRIVATE velmora_commands velmora_sim)
endif()
