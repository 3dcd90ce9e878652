# Shared compile settings for every target we write ourselves.
function(zarnex_strict target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The engine never relies on implicit ASCII casts or string-to-URL conversions.
function(zarnex_strict_qt target)
    zarnex_strict(${target})
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING
                                                 QT_NO_CAST_TO_ASCII)
endfunction()
