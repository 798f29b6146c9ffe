# The serial link over real pseudo-terminals, and its messages for the user.
velmora_add_test(serial_link_test serial_link_test.cpp serial_link_test_messages.cpp)
target_link_libraries(serial_link_test PRIVATE velmora_link util)
