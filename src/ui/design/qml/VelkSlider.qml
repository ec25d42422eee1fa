import QtQuick
import QtQuick.Templates as T
import Velk.Design

// A horizontal slider that moves only in steps of `stepSize` between `from`
// and `to`; the track fills with the tint up to the knob. `small` is the
// compact size of toolbars. The value is the owner's: give it as
// `currentValue` and take the user's choice from moved(), as `value`. The
// knob shows the owner's value again once the choice is made.
//
// Qt 6.4's accessibility interface writes `value` itself, with no moved(),
// so a value set through the tree (voice control, a screen reader's value
// entry) is taken here as a drag would give it: on the nearest step within
// the range, then moved().
T.Slider {
    id: root
    property real currentValue
    property color tint: VDS.C.accent
    property bool small: false
    readonly property real knob: small ? 12 : 16

    // Set once the slider is made, so its first values are not choices.
    property bool made: false
    // While a choice is being handed to the owner.
    property bool choosing: false

    snapMode: T.Slider.SnapAlways
    value: currentValue
    // The range as the accessibility interface reads it (Qt 6.4 asks the
    // item for these two and for stepSize, which the template has).
    readonly property real minimumValue: from
    readonly property real maximumValue: to
    // A step through the accessibility interface moves the knob as a key
    // does.
    Accessible.onIncreaseAction: ButtonPress.act(root, () => root.increase())
    Accessible.onDecreaseAction: ButtonPress.act(root, () => root.decrease())

    // Qt bounds a value that is not a number to `from` before it reaches
    // onValueChanged, where it could not be told from a real one; so such a
    // write (the accessibility interface passes one on) is taken here, before
    // the slider sees it, and stands for the value already shown.
    Behavior on value {
        id: notANumber
        enabled: typeof notANumber.targetValue !== "number" || isNaN(notANumber.targetValue)
        PropertyAction { value: root.value }
    }

    Component.onCompleted: made = true
    // The pointer and the keys change the value while pressed and report it
    // themselves; the owner's value arrives held within the range.
    onValueChanged: {
        if (made && !pressed && !choosing && value !== within(currentValue))
            choose(value)
    }

    function within(wanted: real): real {
        return Math.min(Math.max(wanted, Math.min(from, to)), Math.max(from, to))
    }
    function onStep(wanted: real): real {
        return stepSize > 0 ? within(from + Math.round((wanted - from) / stepSize) * stepSize) : within(wanted)
    }
    // Hands `wanted`, on its step, to the owner as a move when a pointer
    // could make that move now (a drag that ends on the step it began on
    // reports nothing), and shows the owner's value again.
    function choose(wanted: real) {
        choosing = true
        const chosen = onStep(wanted)
        if (chosen !== within(currentValue)) {
            ButtonPress.act(root, () => {
                root.value = chosen
                root.moved()
            })
        }
        value = Qt.binding(() => root.currentValue)
        choosing = false
    }

    implicitWidth: 144
    implicitHeight: small ? 20 : 24
    padding: 0
    leftPadding: knob / 2
    rightPadding: knob / 2

    background: Item {
        x: root.leftPadding
        y: (root.height - height) / 2
        width: root.availableWidth
        height: root.small ? 3 : 4

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: VDS.C.bg3
        }
        Rectangle {
            objectName: "slider.fill"
            width: root.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: root.tint
        }
    }

    handle: Rectangle {
        objectName: "slider.knob"
        x: root.leftPadding + root.visualPosition * root.availableWidth - width / 2
        y: (root.height - height) / 2
        width: root.knob
        height: root.knob
        radius: width / 2
        color: root.pressed ? VDS.C.bg2 : VDS.C.bgElevated
        border.width: 1
        border.color: root.pressed ? root.tint : VDS.C.borderStrong
    }
}
