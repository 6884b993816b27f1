tall_order_module(NAME framework_services DIR framework/services
  DEPS engine engine_ui framework_general framework_core attribution)

# The attribution key reaches the code through a generated header rather than a compile definition, so
# it stays out of compile command lines and compile_commands.json. Characters outside A-Z and 0-9 are
# never pasted into source: such a value becomes a marker that the run-time check reports as malformed.
if(TALL_ORDER_ATTRIBUTION_KEY MATCHES "^[A-Z0-9]*$")
  set(TALL_ORDER_ATTRIBUTION_KEY_SAFE "${TALL_ORDER_ATTRIBUTION_KEY}")
else()
  set(TALL_ORDER_ATTRIBUTION_KEY_SAFE "#")
endif()
configure_file(${PROJECT_SOURCE_DIR}/framework/services/AttributionKeyValue.generated.h.in
  ${PROJECT_BINARY_DIR}/generated/framework/services/AttributionKeyValue.generated.h
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
unset(TALL_ORDER_ATTRIBUTION_KEY_SAFE)
target_include_directories(framework_services PRIVATE $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>)
