"""The peers of the comparison, timed on the same stored split halves.

Called by varno-compare with the continuous training and test files, the
mixed training and test files, and the repeat count. Prints one line per
figure, "name seconds note", the best of the repeats; or "missing why" when
scikit-learn or pandas is not installed.
"""
import sys
import time

try:
    import numpy as np
    import pandas as pd
    from sklearn.neighbors import NearestCentroid
    from sklearn.preprocessing import OrdinalEncoder, StandardScaler
    from sklearn.tree import DecisionTreeClassifier
except ImportError as error:
    print("missing", "python3-sklearn or python3-pandas:", error)
    sys.exit(0)


def best(repeat, fn):
    result, seconds = None, float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        result = fn()
        seconds = min(seconds, time.perf_counter() - start)
    return seconds, result


def read(path):
    return pd.read_csv(path, header=None)


def encoded(train, test):
    """Features as numbers (text columns by their ordinal codes) and classes."""
    xtrain, xtest = train.iloc[:, :-1], test.iloc[:, :-1]
    texts = [c for c in xtrain.columns if xtrain[c].dtype == object]
    if texts:
        encoder = OrdinalEncoder(handle_unknown="use_encoded_value", unknown_value=-1)
        xtrain, xtest = xtrain.copy(), xtest.copy()
        xtrain[texts] = encoder.fit_transform(xtrain[texts])
        xtest[texts] = encoder.transform(xtest[texts])
    return (xtrain.to_numpy(dtype=float), train.iloc[:, -1].to_numpy(),
            xtest.to_numpy(dtype=float), test.iloc[:, -1].to_numpy())


def measure(tag, trainfile, testfile, repeat):
    seconds, train = best(repeat, lambda: read(trainfile))
    print("read_csv_" + tag, seconds, "(pandas read_csv)")
    test = read(testfile)
    xtrain, ytrain, xtest, ytest = encoded(train, test)

    def tree():
        model = DecisionTreeClassifier(criterion="entropy", random_state=0)
        model.fit(xtrain, ytrain)
        return model

    seconds, model = best(repeat, tree)
    correct = int((model.predict(xtest) == ytest).sum())
    print("tree_" + tag, seconds,
          "(DecisionTreeClassifier entropy fit, %d nodes, %d/%d correct)" % (model.tree_.node_count, correct, len(ytest)))

    def centroid():
        scaler = StandardScaler().fit(xtrain)
        model = NearestCentroid().fit(scaler.transform(xtrain), ytrain)
        return int((model.predict(scaler.transform(xtest)) == ytest).sum())

    seconds, correct = best(repeat, centroid)
    print("nearestcentroid_" + tag, seconds,
          "(StandardScaler + NearestCentroid fit and predict, %d/%d correct)" % (correct, len(ytest)))


def main():
    conttrain, conttest, mixedtrain, mixedtest, repeat = sys.argv[1:6]
    measure("continuous", conttrain, conttest, int(repeat))
    measure("mixed", mixedtrain, mixedtest, int(repeat))
    sys.stdout.flush()


main()
