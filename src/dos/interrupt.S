# The program's own interrupt routines, in real mode.
	.code16

# INT 1Bh, Ctrl-Break, and INT 23h, Ctrl-C, which DOS checks for in print
# string whatever the BREAK state: the run goes on. The BIOS marks a
# Ctrl-Break in its data area (bit 7 of 0040:0071h) before it calls INT 1Bh,
# and FreeDOS's kernel acts on that mark once the run is over, so the
# routine takes it away: the break was the answer, and nothing else.
	.section .text.ctrl_break_handler, "ax"
	.globl	ctrl_break_handler
	.globl	ctrl_c_handler
ctrl_break_handler:
	pushw	%ds
	pushw	$0x40
	popw	%ds
	andb	$0x7F, 0x71
	popw	%ds
ctrl_c_handler:
	iret

# INT 24h: every critical disk error is answered without a prompt, with
# critical_error_answer: Fail, or on DOS 2, which knows no Fail and would
# take it for Ignore, Ignore itself. Either way it is noted for
# file_service.
	.section .text.critical_error_handler, "ax"
	.globl	critical_error_handler
critical_error_handler:
	movb	$1, %cs:critical_error_seen
	movb	%cs:critical_error_answer, %al
	iret

	.section .data.critical_error, "aw"
	.globl	critical_error_answer
critical_error_answer:	.byte	3	# Fail
critical_error_seen:	.byte	0

# file_service: INT 21h for a service that reaches the disk, with the
# registers as that service takes them, called with a near CALL. A
# critical disk error that was answered with Ignore (DOS 2) makes it fail
# as Fail does on DOS 3: CF set and AX 53h. Changes only AX and the flags
# beyond what the service itself returns.
	.section .text.file_service, "ax"
	.globl	file_service
file_service:
	movb	$0, %cs:critical_error_seen
	int	$0x21
	jc	1f
	cmpb	$0, %cs:critical_error_seen
	je	1f
	movw	$0x53, %ax
	stc
1:	retw
