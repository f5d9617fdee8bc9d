// The platform's messaging entry points. Each saves the argument registers,
// asks objc_standin_messageTarget for the method, puts them back as they
// were and jumps there, so the method receives its arguments and returns
// to the sender as if called directly. A message to nil answers zero in
// every result register.

#if defined(__x86_64__)
__asm__(R"(
  .pushsection .text

  # Saves rdi, rsi, rdx, rcx, r8, r9, rax (the vector register count of a
  # variadic call) and xmm0-7; entry is the entry point's number (1 for a
  # super message, plus 2 for _stret); super, for a super message, is the
  # register holding the objc_super whose receiver the method gets.
  .macro LOOK_UP_AND_JUMP entry, super
  push %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  mov %rsp, %rbp
  .cfi_def_cfa_register %rbp
  sub $192, %rsp
  movdqa %xmm0, 0(%rsp)
  movdqa %xmm1, 16(%rsp)
  movdqa %xmm2, 32(%rsp)
  movdqa %xmm3, 48(%rsp)
  movdqa %xmm4, 64(%rsp)
  movdqa %xmm5, 80(%rsp)
  movdqa %xmm6, 96(%rsp)
  movdqa %xmm7, 112(%rsp)
  mov %rdi, 128(%rsp)
  mov %rsi, 136(%rsp)
  mov %rdx, 144(%rsp)
  mov %rcx, 152(%rsp)
  mov %r8, 160(%rsp)
  mov %r9, 168(%rsp)
  mov %rax, 176(%rsp)
  mov $\entry, %ecx
  call objc_standin_messageTarget@PLT
  mov %rax, %r11
  movdqa 0(%rsp), %xmm0
  movdqa 16(%rsp), %xmm1
  movdqa 32(%rsp), %xmm2
  movdqa 48(%rsp), %xmm3
  movdqa 64(%rsp), %xmm4
  movdqa 80(%rsp), %xmm5
  movdqa 96(%rsp), %xmm6
  movdqa 112(%rsp), %xmm7
  mov 128(%rsp), %rdi
  mov 136(%rsp), %rsi
  mov 144(%rsp), %rdx
  mov 152(%rsp), %rcx
  mov 160(%rsp), %r8
  mov 168(%rsp), %r9
  mov 176(%rsp), %rax
  leave
  .cfi_def_cfa %rsp, 8
  .cfi_restore %rbp
  .ifnb \super
  mov (\super), \super
  .endif
  jmp *%r11
  .endm

  .macro BEGIN name
  .globl \name
  .type \name, @function
  .p2align 4
\name:
  .cfi_startproc
  .endm

  .macro END name
  .cfi_endproc
  .size \name, . - \name
  .endm

  BEGIN objc_msgSend
  test %rdi, %rdi
  jz 1f
  LOOK_UP_AND_JUMP 0
1:
  xor %eax, %eax
  xor %edx, %edx
  xorps %xmm0, %xmm0
  xorps %xmm1, %xmm1
  ret
  END objc_msgSend

  BEGIN objc_msgSendSuper
  LOOK_UP_AND_JUMP 1, %rdi
  END objc_msgSendSuper

  # The caller's buffer comes first, the receiver second.
  BEGIN objc_msgSend_stret
  test %rsi, %rsi
  jz 1f
  LOOK_UP_AND_JUMP 2
1:
  jmp objc_standin_nilStructResult@PLT
  END objc_msgSend_stret

  BEGIN objc_msgSendSuper_stret
  LOOK_UP_AND_JUMP 3, %rsi
  END objc_msgSendSuper_stret

  .purgem LOOK_UP_AND_JUMP
  .purgem BEGIN
  .purgem END
  .popsection
)");
#elif defined(__aarch64__)
__asm__(R"(
  .pushsection .text

  # Saves x0-x8 (x8 holds the address of a result returned through memory)
  # and q0-q7; entry is the entry point's number (1 for a super message);
  # super, for a super message, is the objc_super whose receiver the method
  # gets in x0.
  .macro LOOK_UP_AND_JUMP entry, super
  stp x29, x30, [sp, #-240]!
  .cfi_def_cfa_offset 240
  .cfi_offset x29, -240
  .cfi_offset x30, -232
  mov x29, sp
  stp x0, x1, [sp, #16]
  stp x2, x3, [sp, #32]
  stp x4, x5, [sp, #48]
  stp x6, x7, [sp, #64]
  str x8, [sp, #80]
  stp q0, q1, [sp, #96]
  stp q2, q3, [sp, #128]
  stp q4, q5, [sp, #160]
  stp q6, q7, [sp, #192]
  mov w3, #\entry
  bl objc_standin_messageTarget
  mov x16, x0
  ldp x0, x1, [sp, #16]
  ldp x2, x3, [sp, #32]
  ldp x4, x5, [sp, #48]
  ldp x6, x7, [sp, #64]
  ldr x8, [sp, #80]
  ldp q0, q1, [sp, #96]
  ldp q2, q3, [sp, #128]
  ldp q4, q5, [sp, #160]
  ldp q6, q7, [sp, #192]
  ldp x29, x30, [sp], #240
  .cfi_def_cfa_offset 0
  .cfi_restore x29
  .cfi_restore x30
  .ifnb \super
  ldr x0, [x0]
  .endif
  br x16
  .endm

  .globl objc_msgSend
  .type objc_msgSend, @function
  .p2align 4
objc_msgSend:
  .cfi_startproc
  cbz x0, 1f
  LOOK_UP_AND_JUMP 0
1:
  mov x1, #0
  movi d0, #0
  movi d1, #0
  movi d2, #0
  movi d3, #0
  ret
  .cfi_endproc
  .size objc_msgSend, . - objc_msgSend

  .globl objc_msgSendSuper
  .type objc_msgSendSuper, @function
  .p2align 4
objc_msgSendSuper:
  .cfi_startproc
  LOOK_UP_AND_JUMP 1, super
  .cfi_endproc
  .size objc_msgSendSuper, . - objc_msgSendSuper

  .purgem LOOK_UP_AND_JUMP
  .popsection
)");
#endif
