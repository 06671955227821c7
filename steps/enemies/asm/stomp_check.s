; The Koopa Kids' stomp check, in the Koopa Kids' bank (file offsets 0x2010
; to 0x400F, mapped at $A000). It compares the zero-page byte at $7F + X (X
; as the game's code leaves it: the stomps so far) with the HP table entry
; of the current world, and continues in the game's code at $B193 when the
; byte is at least the entry, otherwise at $B18D. The game's code at $B187
; (file offset 0x3197) jumps here.

        .include "routine.inc"

STOMPS = $7F                   ; zero page, indexed by X
HP_TABLE = $B830               ; stomps per world, written by the HP step
NOT_YET_DEFEATED = $B18D       ; the game's code
DEFEATED = $B193               ; the game's code

        routine 1, $A000, $B820
stomp_check:
        lda     STOMPS,x
        ldy     WORLD_NUMBER
        cmp     HP_TABLE,y
        bcs     @defeated
        jmp     NOT_YET_DEFEATED
@defeated:
        jmp     DEFEATED
        end_routine
        .assert * <= HP_TABLE, error, "the routine runs into the HP table"

        .export stomp_check, HP_TABLE
