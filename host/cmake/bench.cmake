# Each bench/host/*.cpp is one Google Benchmark executable named after its file.
find_package(benchmark REQUIRED)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${REPO_ROOT}/bench/host/*.cpp)
foreach(source IN LISTS BENCH_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE stepwright_core benchmark::benchmark_main)
endforeach()
