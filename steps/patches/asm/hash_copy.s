; The hash code's copy routine, in the fixed bank. It copies the 48 bytes of
; the sprite table at $E930 to $E95F (six rows of two sprites) into the
; game's sprite buffer in groups of eight, last group first: table bytes 40
; to 47 to $0200 to $0207, bytes 32 to 39 to $0220 to $0227, bytes 24 to 31
; to $0240, bytes 16 to 23 to $0260, bytes 8 to 15 to $0280, bytes 0 to 7 to
; $02A0. The game's frame code jumps here from a hook (JMP, not JSR): the
; RTS returns to the caller of the code the hook replaces.

        .include "routine.inc"

SPRITE_BUFFER = $0200
SPRITE_TABLE = $E930           ; written by the hash code step, row by row
SPRITE_TABLE_SIZE = 48

        routine 31, $E000, $E914
hash_copy:
        ldy     #$07
        ldx     #SPRITE_TABLE_SIZE - 1
@loop:  lda     SPRITE_TABLE,x
        sta     SPRITE_BUFFER,y
        txa
        and     #$07
        bne     @next          ; inside a group of eight
        tya                    ; a group done: on to the next buffer group
        clc
        adc     #$28
        tay
@next:  dey
        dex
        bpl     @loop
        rts
        end_routine
        .assert * <= SPRITE_TABLE, error, "the routine runs into its sprite table"

        .export hash_copy, SPRITE_TABLE
