; The king text routine, in the text bank (file offsets 0x36010 to 0x3800F,
; mapped at $A000), called in place of the game's load of the speech pointer
; at $A295 (file offset 0x362A5). When the comparison of the zero-page byte
; $ED with 4 leaves the negative flag set (for $ED from 0 to 3, and from
; 0x84 up), the routine loads the speech address of the current world (Y =
; the world number, 0 for World 1) from the king pointer tables into $070D
; (low) and $7A04 (high), drops its own return address and continues in the
; game's code at $A2A1; otherwise it performs the game's own load
; LDA $A494,Y with Y = $ED and returns to its caller.

        .include "routine.inc"

SPEAKER = $ED                  ; zero page
SPEECH_LOW = $070D
SPEECH_HIGH = $7A04
KING_LOW_TABLE = $BFF0         ; one byte per world, written by the king step
KING_HIGH_TABLE = $BFF8        ; one byte per world, written by the king step
SPEECH_SHOWN = $A2A1           ; the game's code that goes on with the speech
GAME_SPEECHES = $A494          ; the game's own speech pointers

        routine 27, $A000, $BFD0
king_text:
        ldy     SPEAKER
        cpy     #$04
        bpl     @own
        ldy     WORLD_NUMBER
        lda     KING_LOW_TABLE,y
        sta     SPEECH_LOW
        lda     KING_HIGH_TABLE,y
        sta     SPEECH_HIGH
        pla                    ; drop the return address
        pla
        jmp     SPEECH_SHOWN
@own:   lda     GAME_SPEECHES,y
        rts
        end_routine
        .assert * <= KING_LOW_TABLE, error, "the routine runs into the king pointer tables"

        .export king_text, KING_LOW_TABLE, KING_HIGH_TABLE
