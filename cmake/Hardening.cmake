# The hardening Debian's dpkg-buildflags gives a package (with hardening=+all),
# on every target: the tests run the same code the package ships.
# _FORTIFY_SOURCE works only in an optimised build, so Debug goes without it.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
