#pragma once

#include <array>
#include <string_view>

#include "steps/text/text_pools.h"

namespace brimvale {

// What the king of each world says once his wand is back. Each fits a box
// of six rows of twenty characters.
// clang-format off
inline constexpr std::array<std::string_view, kKingPoolSize> kKingSpeeches{{
    "Oh, thank you!#I was a dog for#a whole week. I#still want to chase#the mail Koopa.",
    "Splendid work!#Please return my#wand to its stand.#And mind the carpet.",
    "Thank you, Mario!#Being a spider was#dreadful. Eight legs#and no shoes fit.",
    "You saved me!#I was a Goomba for#three days. Don't#tell the queen.",
    "Hooray, I'm back!#The princess is in#another castle. Just#kidding, she's fine.",
    "Well done, hero!#Now, could you fix#the castle plumbing#while you're here?",
    "Thank you, Mario!#Being a frog wasn't#so bad. Ribbit. Oh#dear, it lingers.",
    "At last!#My wand is back and#my crown fits again.#You are a true hero!",
    "Bravo, plumber!#I was a Koopa for a#while. I miss the#shell a little.",
    "My thanks, Mario!#Here is a letter#from the princess.#She writes a lot.",
    "Thank you!#A Koopa Kid made me#a mouse. I ate all#the cheese.",
    "Oh, my hero!#I was an albatross.#I flew around the#whole kingdom. Whee!",
    "Marvellous!#As a reward, you may#keep walking. The#princess is far off.",
    "Thank you, Mario!#I owe you one. Or#two. Let's say one.",
    "What a relief!#Being a seal was#fun, but the fish#diet was not.",
    "Thanks, hero!#Your princess is in#Dark Land. Go get#her, we'll wait.",
    "Three cheers for#Mario! Hip hip...#Oh, nobody else is#here. Hooray anyway.",
    "Well, well, well!#Another world saved.#You make it look#easy, Mario.",
    "Hello, Mario!#Sorry about the#throne room mess.#A Koopa Kid did it.",
    "Good show, Mario!#Next time, please#knock before you#break the airship.",
    "Mario, you did it!#I promise to guard#my wand better.#I'll hide it in a#sock this time.",
    "Thank you, Luigi!#Oh, it's Mario? The#hats confuse me.",
    "Ah, my wand!#Now I can turn the#Koopa Kids into#something nice.#Like toads.",
    "Excellent!#Take the princess's#letter and a warm#handshake.",
    "Bless you, Mario!#I was a dinosaur.#Roaring is tiring.",
    "Hurrah!#Now, on to the next#world. The princess#is waiting.",
    "Superb jumping!#Luigi could never.#Don't tell him I#said that.",
    "Oh joy!#The castle is mine#again. Someone fetch#a broom.",
    "Thanks, Mario!#I'd give a medal,#but the Koopas stole#those too.",
    "My hero!#Please tell Bowser#his children need#better manners.",
    "You're back!#Wait, have we met?#All plumbers look#alike to a king.",
    "Magnificent!#I'll have a statue#made of you. A small#one. Budget cuts.",
    "Thank you kindly!#Being a bird had its#upsides. No stairs.",
    "Mario!#My land thanks you.#My dog thanks you.#I was the dog.",
    "Wonderful!#The princess sends#her love. And a list#of chores.",
    "Ha! You've done it!#Now the airship is#scrap and my wand is#back in my hands.",
    "Thank you, Mario!#Now, where did I put#my crown? Oh, it is#on my head.",
    "Such courage!#You crossed lava and#ice and angry suns#for a wand. Thanks!",
    "Greetings, hero!#I'm still a bit#hairy. Please ignore#the tail.",
    "Wow, Mario!#A single jump and#that Koopa Kid was#done. Teach me?",
    "Thank you, friend!#Let's have a party!#Oh, you have to go?#Another castle?",
}};
// clang-format on

static_assert(everyEntryFilled(kKingSpeeches));

}  // namespace brimvale
