run stmt_channel_closed_by_call.bas
run input_reopened.bas
run line_input_closed.bas
run print_closed.bas
run print_reopened.bas
run put_reopened.bas
run show.bas

