# The browser build and its test in headless Chromium, as tests of this suite so that a change
# that breaks the web build or the game in a browser fails here. Both skip (exit 77) when
# emscripten or Chromium is not installed (tools/web-packages.txt).
add_test(NAME Web.BuildsWithEmscripten COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web.sh build-or-skip)
set_tests_properties(Web.BuildsWithEmscripten PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 2400 PROCESSORS 8 ENVIRONMENT "WEB_JOBS=8"
    FIXTURES_SETUP web_build)

add_test(NAME Web.PlaysInHeadlessChromium COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web.sh test-or-skip)
set_tests_properties(Web.PlaysInHeadlessChromium PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 1200 PROCESSORS 2
    ENVIRONMENT "BALLCHAIN_SAVE_TOOL=$<TARGET_FILE:ballchain-save>"
    FIXTURES_REQUIRED web_build RESOURCE_LOCK web_node_modules)

# The playable ad packed from that build, in a stand-in MRAID container (docs/playable.md). Each
# browser test lays out web/node_modules afresh (npm ci), so the two take turns.
add_test(NAME Web.PlayableAdInMraidContainer COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web.sh playable-test-or-skip)
set_tests_properties(Web.PlayableAdInMraidContainer PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 900 PROCESSORS 2
    FIXTURES_REQUIRED web_build RESOURCE_LOCK web_node_modules)
