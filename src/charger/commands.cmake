# The read and write commands: sequences of protocol texts driven by the link's signals.
if(TARGET velmora_link AND TARGET velmora_protocol)
    add_library(velmora_commands STATIC
        ${CMAKE_CURRENT_LIST_DIR}/charger_commands.cpp ${CMAKE_CURRENT_LIST_DIR}/charger_commands.h)
    target_link_libraries(velmora_commands PUBLIC velmora_link velmora_protocol velmora_store)
endif()
