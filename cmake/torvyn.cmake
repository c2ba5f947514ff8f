# Shared compile settings and helpers for every target of the project.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmp gmpxx)
pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

# Results must match worked examples bit for bit: no contraction, no fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

if(TORVYN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TORVYN_TSAN)
  if(TORVYN_SANITIZE)
    message(FATAL_ERROR "TORVYN_TSAN and TORVYN_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# One test binary per component: every folder under <module>/tests/ becomes
# test_<module>_<folder>, built from all .cpp files in it.
function(torvyn_add_component_tests module_dir prefix)
  if(NOT TORVYN_TESTS)
    return()
  endif()
  file(GLOB component_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${module_dir}/tests/*")
  foreach(dir IN LISTS component_dirs)
    if(NOT IS_DIRECTORY "${dir}")
      continue()
    endif()
    get_filename_component(component "${dir}" NAME)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT sources)
      continue()
    endif()
    set(target "test_${prefix}_${component}")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main Threads::Threads)
    target_include_directories(${target} PRIVATE "${dir}")
    target_compile_definitions(${target} PRIVATE TORVYN_TEST_DATA_DIR="${dir}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endforeach()
endfunction()

# A libFuzzer target: the harness linked with the libFuzzer driver against
# libraries that the fuzz directories build with coverage instrumentation
# (-fsanitize=fuzzer-no-link).
function(torvyn_add_fuzz_target name source)
  add_executable(${name} "${source}")
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
