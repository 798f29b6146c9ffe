# The serial link to the charger on QSerialPort.
add_library(velmora_link STATIC serial_link.cpp serial_link.h port_error.cpp port_error.h
                                port_settings.h)
target_link_libraries(velmora_link PUBLIC Qt6::Core Qt6::SerialPort)
