; The world order's next-world routine, in the world bank (file offsets
; 0x3C010 to 0x3E00F, mapped at $8000). Where the game advances its world
; number (the call at file offset 0x3D0A1), it sets the current world from
; the next-world table instead: entry w is the index of the world played
; after world w + 1. The table lies right behind the routine.

        .include "routine.inc"

NEXT_WORLD_TABLE = $9F1A       ; written by the world order step

        routine 30, $8000, $9F10
next_world:
        ldy     WORLD_NUMBER
        lda     NEXT_WORLD_TABLE,y
        sta     WORLD_NUMBER
        rts
        end_routine
        .assert * <= NEXT_WORLD_TABLE, error, "the routine runs into the next-world table"

        .export next_world, NEXT_WORLD_TABLE
