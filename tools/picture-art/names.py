"""The area names of every picture, exactly as the catalogue lists them."""


def seq(letters, n, skip=()):
    return [f"{letters}{i}_mc" for i in range(1, n + 1) if i not in skip]


ROWS = {
    "apple": seq("apple", 6), "cat": seq("cat", 13), "dog": seq("dog", 14),
    "owl": seq("owl", 10), "clown": seq("fish", 16), "elephant": seq("ele", 7),
    "flower": seq("flo", 6), "grapes": seq("grapes", 4), "lion": seq("lion", 8),
    "melon": seq("melon", 5), "beet": seq("beet", 4), "rabbit": seq("rabbit", 9),
    "pg13": seq("A", 20), "pg14": seq("B", 13), "pg15": seq("C", 21),
    "pg16": seq("D", 15), "pg17": seq("E", 21, skip=(7,)),
    "pg18": seq("F", 14) + ["F55_mc", "F77_mc"], "pg19": seq("G", 9),
    "pg20": seq("H", 9), "pg21": seq("I", 19), "pg22": seq("J", 9),
    "pg23": seq("K", 12), "pg24": seq("L", 10), "pg25": seq("M", 11),
    "pg26": seq("N", 10), "pg27": seq("O", 18),
    "pg28": seq("P", 16), "pg29": seq("Q", 7), "pg30": seq("R", 17),
    "pg31": seq("S", 9), "pg32": seq("T", 15), "pg33": seq("U", 18),
    "pg34": seq("W", 18), "pg35": seq("V", 9, skip=(7,)),
    "pg36": seq("X", 15), "pg37": seq("Y", 14), "pg38": seq("Z", 23),
    "pg39": seq("AA", 25), "pg40": seq("BB", 18), "pg41": seq("CC", 13),
    "pg42": seq("DD", 8),
}
