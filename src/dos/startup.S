# Entry of a .COM program: CS = DS = ES = SS = the PSP, IP = 100h.
	.code16
	.section .startup, "ax"
	.globl	_start
_start:
	movzwl	%sp, %esp		# -m16 code addresses the stack with ESP
	cld
	calll	start_checks		# on DOS's stack; ends the run if it must
	movl	$__stack_top, %esp
	movw	$__bss_start, %di	# DOS does not zero a .COM's memory
	movw	$__bss_end, %cx
	subw	%di, %cx
	xorb	%al, %al
	rep stosb
	calll	program_main		# never returns
1:	hlt
	jmp	1b
