# qpdf for the targets that read or write PDF structure.

# qpdf 11.3's JSON.hh defines, inside class JSON, a nested class holding a
# vector of JSON with an inline destructor; clang refuses that in C++20,
# where the vector's destructor is constexpr and needs a complete JSON
# (qpdf fixed it in 11.4). For clang, the build gets a copy of the installed
# header whose nested destructor is defined after the class instead (the
# same code, still inline, compiled where JSON is complete), found before
# the original.
function(_suite_qpdf_clang_header out)
  set(${out} "" PARENT_SCOPE)
  set(original ${QPDF_INCLUDEDIR}/qpdf/JSON.hh)
  if(NOT EXISTS ${original})
    return()
  endif()
  file(READ ${original} text)
  set(inline_destructor "virtual ~JSON_array() = default;")
  string(FIND "${text}" "${inline_destructor}" at)
  if(at EQUAL -1)
    return()  # a qpdf that no longer needs this
  endif()
  string(REPLACE "${inline_destructor}" "inline virtual ~JSON_array();" text "${text}")
  string(FIND "${text}" "#endif" last REVERSE)
  string(SUBSTRING "${text}" 0 ${last} head)
  string(SUBSTRING "${text}" ${last} -1 tail)
  set(dir ${CMAKE_BINARY_DIR}/generated/qpdf-clang)
  file(WRITE ${dir}/qpdf/JSON.hh
       "${head}inline JSON::JSON_array::~JSON_array() = default;\n\n${tail}")
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# suite_use_qpdf(<target> <PUBLIC|PRIVATE>): links qpdf, its headers in their
# modern form (no PointerHolder) and, for clang, the header above.
function(suite_use_qpdf target scope)
  if(NOT TARGET PkgConfig::QPDF)
    pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET GLOBAL libqpdf)
    set_property(TARGET PkgConfig::QPDF APPEND PROPERTY
      INTERFACE_COMPILE_DEFINITIONS POINTERHOLDER_TRANSITION=4)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      _suite_qpdf_clang_header(compat_dir)
      if(compat_dir)
        set_property(TARGET PkgConfig::QPDF PROPERTY
          INTERFACE_INCLUDE_DIRECTORIES ${compat_dir} ${QPDF_INCLUDE_DIRS})
      endif()
    endif()
  endif()
  target_link_libraries(${target} ${scope} PkgConfig::QPDF)
endfunction()
