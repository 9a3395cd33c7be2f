# Data formats: property lists, strings tables, text encodings, atomic
# file I/O and pixel buffers.
list(APPEND PLATFORM_CORE_SOURCES
  src/base64.cpp
  src/binary_plist_check.cpp
  src/file_io.cpp
  src/file_stamp.cpp
  src/pixel_buffer.cpp
  src/plist.cpp
  src/plist_binary.cpp
  src/plist_xml.cpp
  src/strings_table.cpp
  src/strings_text_parser.cpp
  src/text_encoding.cpp
  src/text_format.cpp
  src/xml_parser.cpp
  src/xml_tree.cpp)
list(APPEND PLATFORM_CORE_TESTS
  tests/base64_test.cpp
  tests/paper_units_test.cpp
  tests/pixel_buffer_test.cpp
  tests/file_io_test.cpp
  tests/plist_test.cpp
  tests/strings_table_test.cpp
  tests/text_encoding_test.cpp
  tests/text_format_test.cpp
  tests/xml_tree_test.cpp)
