# The test programs' own files are built without optimisation and with the
# heavy headers precompiled: the code under test is the libraries', built
# as shipped, and on a small machine most of a build's time otherwise goes
# into optimising test bodies and reading the same headers again.
function(vel_test_program target)
  target_compile_options(${target} PRIVATE -O0)
  set(headers <gtest/gtest.h> <string> <vector> <memory> <functional>)
  if(ARGN)
    list(APPEND headers ${ARGN})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
